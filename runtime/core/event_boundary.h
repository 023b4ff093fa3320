// Where events enter the program, and where their errors are caught and reported.

#pragma once

#include <runtime/core/runtime_error.h>

#include <QObject>

#include <exception>
#include <functional>

namespace runtime {

class Program;

// Where events enter a program. Handlers trap no errors: a failing step throws and the handler
// stops there. The boundary of the outermost event catches the error and reports it: the
// program's error reporter shows it, and an error that is a fault then ends the program with
// exit status 1. An event raised inside another one (a Click run by SetFocus inside a Change)
// keeps its error pending instead, and the runtime call that raised it rethrows it, so the outer
// handler stops at that call too.
//
// Running out of memory (a RuntimeError with Cause::OutOfMemory, or std::bad_alloc from the
// toolkit or the standard library) lets the program run on only while the event has changed
// nothing: the runtime calls that change what the program holds or shows say so through
// noteChange(). After a change it is a fault, as any other error is.
class EventBoundary {
public:
    explicit EventBoundary(Program& program);
    EventBoundary(const EventBoundary&) = delete;
    EventBoundary& operator=(const EventBoundary&) = delete;

    // Runs `handler` as one event. Once the program has ended, no handler runs.
    void raise(const std::function<void()>& handler);

    // Rethrows the error of a nested event that failed since the last call, if any.
    void rethrowPending();

    // Marks that the running event has changed what the program holds or shows (a window shown,
    // a picture set, pixels drawn, a device context handed out). Outside events it does nothing.
    void noteChange();

    // Reports `error` once the event loop is next idle, as the error of an event of its own; for
    // what goes wrong outside any handler, such as a window resized by the user. While one such
    // report waits, further ones are dropped; one still waiting when the program goes is dropped
    // with it.
    void raiseLater(const RuntimeError& error);

private:
    void report(const RuntimeError& error);

    Program& m_program;
    // How many events are running, one inside the other.
    int m_depth = 0;
    // The first error of a nested event, until the call that raised the event rethrows it.
    std::exception_ptr m_pending;
    // Counts the changes noted since the program started; an event compares it before and after.
    unsigned long long m_changes = 0;
    bool m_reportWaiting = false;
    // The context of the reports raiseLater schedules, so that they go with the program.
    QObject m_laterReports;
};

} // namespace runtime
