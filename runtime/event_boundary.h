#pragma once

#include "runtime_error.h"

#include <functional>

namespace runtime {

// Where events enter the program. Handlers trap no errors: a failing step throws and the
// handler stops there. The boundary of the outermost event catches the error and reports it
// (error_reporter.h). An event raised inside another one (a Click run by SetFocus inside a
// Change) keeps its error pending instead, and the runtime call that raised it rethrows it, so
// the outer handler stops at that call too.
//
// Running out of memory (a RuntimeError with Cause::OutOfMemory, or std::bad_alloc from the
// toolkit or the standard library) lets the program run on only while the event has changed
// nothing: the runtime calls that change what the program holds or shows say so through
// noteChange(). After a change it is a fault, as any other error is.
class EventBoundary {
public:
    // Runs `handler` as one event. Once the program has ended, no handler runs.
    static void raise(const std::function<void()>& handler);

    // Rethrows the error of a nested event that failed since the last call, if any.
    static void rethrowPending();

    // True while an event handler is running.
    static bool inEvent();

    // Marks that the running event has changed what the program holds or shows (a window shown,
    // a picture set, pixels drawn, a device context handed out). Outside events it does nothing.
    static void noteChange();

    // Reports `error` once the event loop is next idle, as the error of an event of its own; for
    // what goes wrong outside any handler, such as a window resized by the user. While one such
    // report waits, further ones are dropped.
    static void raiseLater(const RuntimeError& error);
};

} // namespace runtime
