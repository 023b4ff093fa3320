#pragma once

#include <functional>

namespace runtime {

// Where events enter the program. Handlers trap no errors: a failing step throws and the
// handler stops there. The boundary of the outermost event catches the error and reports it
// (error_reporter.h). An event raised inside another one (a Click run by SetFocus inside a
// Change) keeps its error pending instead, and the runtime call that raised it rethrows it, so
// the outer handler stops at that call too.
class EventBoundary {
public:
    // Runs `handler` as one event. Once the program has ended, no handler runs.
    static void raise(const std::function<void()>& handler);

    // Rethrows the error of a nested event that failed since the last call, if any.
    static void rethrowPending();

    // True while an event handler is running.
    static bool inEvent();
};

} // namespace runtime
