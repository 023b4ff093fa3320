#include "event_boundary.h"

#include "application.h"
#include "error_reporter.h"
#include "runtime_error.h"

#include <exception>

namespace runtime {

namespace {

int g_depth = 0;
std::exception_ptr g_pending;

RuntimeError asRuntimeError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RuntimeError& runtimeError) {
        return runtimeError;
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
    reportError(asRuntimeError(error));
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

} // namespace runtime
