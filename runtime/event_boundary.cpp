/*
 * Runs each event handler under a depth count. An error from a nested event waits in one shared
 * pending slot until the runtime call that raised it rethrows it, while an error from the
 * outermost event is converted and reported. A change counter, raised by noteChange only inside
 * events, is compared before and after the handler to decide whether running out of memory may be
 * forgiven. raiseLater sends an error from outside any handler back through raise on a zero-delay
 * timer.
 */
#include "event_boundary.h"

#include "application.h"
#include "error_reporter.h"

#include <QCoreApplication>
#include <QTimer>

#include <exception>
#include <new>

namespace runtime {

namespace {

int g_depth = 0;
// Holds the first nested error since the last rethrowPending; later ones are dropped while it
// waits.
std::exception_ptr g_pending;
// Counts the changes noted since the program started; an event compares it before and after.
unsigned long long g_changes = 0;
bool g_reportWaiting = false;

// The error to report; running out of memory after the event changed something is a fault.
RuntimeError asRuntimeError(std::exception_ptr error, bool changed)
{
    // Rethrowing sorts the error by type; a std::exception other than bad_alloc, or anything else
    // thrown, is always a fault.
    try {
        std::rethrow_exception(error);
    } catch (const RuntimeError& runtimeError) {
        if (runtimeError.cause() == RuntimeError::Cause::OutOfMemory && changed) {
            return RuntimeError(RuntimeError::Cause::Fault, runtimeError.code(),
                                runtimeError.message());
        }
        return runtimeError;
    } catch (const std::bad_alloc&) {
        return changed
                   ? RuntimeError(RuntimeError::Cause::Fault, RuntimeError::Code::OutOfMemory,
                                  QStringLiteral("Memory ran out after the action had "
                                                 "changed part of what the program holds."))
                   : RuntimeError(RuntimeError::Cause::OutOfMemory, RuntimeError::Code::OutOfMemory,
                                  QStringLiteral("Memory ran out before the action could "
                                                 "change anything. Close other programs "
                                                 "and try again."));
    } catch (const std::exception& other) {
        return RuntimeError(RuntimeError::Cause::Fault, RuntimeError::Code::InvalidProcedureCall,
                            QString::fromLocal8Bit(other.what()));
    } catch (...) {
        return RuntimeError(RuntimeError::Cause::Fault, RuntimeError::Code::InvalidProcedureCall,
                            QStringLiteral("An unknown error stopped the program."));
    }
}

} // namespace

void EventBoundary::raise(const std::function<void()>& handler)
{
    if (Application::hasEnded()) {
        return;
    }
    // Nested events share the counter, so a change they note counts for this one too: 5 before and
    // 6 after means changed.
    const unsigned long long changesBefore = g_changes;
    ++g_depth;
    std::exception_ptr error;
    try {
        handler();
    } catch (...) {
        error = std::current_exception();
    }
    --g_depth;
    if (!error) {
        return;
    }
    if (g_depth > 0) {
        if (!g_pending) {
            g_pending = error;
        }
        return;
    }
    reportError(asRuntimeError(error, g_changes != changesBefore));
}

void EventBoundary::rethrowPending()
{
    if (g_pending) {
        std::exception_ptr error = std::exchange(g_pending, nullptr);
        std::rethrow_exception(error);
    }
}

bool EventBoundary::inEvent()
{
    return g_depth > 0;
}

void EventBoundary::noteChange()
{
    if (g_depth > 0) {
        ++g_changes;
    }
}

void EventBoundary::raiseLater(const RuntimeError& error)
{
    if (g_reportWaiting || !QCoreApplication::instance()) {
        return;
    }
    g_reportWaiting = true;
    // The outer lambda holds its own copy of error, alive while raise runs, so the reference the
    // inner lambda captures stays valid.
    QTimer::singleShot(0, QCoreApplication::instance(), [error] {
        g_reportWaiting = false;
        raise([&error] { throw error; });
    });
}

} // namespace runtime
