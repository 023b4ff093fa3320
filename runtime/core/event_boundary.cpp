// How events run, nest and report their errors.

#include <runtime/core/event_boundary.h>

#include <runtime/core/program.h>

#include <QCoreApplication>
#include <QTimer>

#include <new>

namespace runtime {

namespace {

// The context of this file's messages for translators.
class Messages {
    Q_DECLARE_TR_FUNCTIONS(runtime::EventBoundary)
};

// The error to report; running out of memory after the event changed something is a fault.
RuntimeError asRuntimeError(std::exception_ptr error, bool changed)
{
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
                                  Messages::tr("Memory ran out after the action had "
                                               "changed part of what the program holds."))
                   : RuntimeError(RuntimeError::Cause::OutOfMemory, RuntimeError::Code::OutOfMemory,
                                  Messages::tr("Memory ran out before the action could "
                                               "change anything. Close other programs "
                                               "and try again."));
    } catch (const std::exception& other) {
        return RuntimeError(RuntimeError::Cause::Fault, RuntimeError::Code::InvalidProcedureCall,
                            QString::fromLocal8Bit(other.what()));
    } catch (...) {
        return RuntimeError(RuntimeError::Cause::Fault, RuntimeError::Code::InvalidProcedureCall,
                            Messages::tr("An unknown error stopped the program."));
    }
}

} // namespace

EventBoundary::EventBoundary(Program& program) : m_program(program) {}

void EventBoundary::raise(const std::function<void()>& handler)
{
    if (m_program.hasEnded()) {
        return;
    }
    const unsigned long long changesBefore = m_changes;
    ++m_depth;
    std::exception_ptr error;
    try {
        handler();
    } catch (...) {
        error = std::current_exception();
    }
    --m_depth;
    if (!error) {
        return;
    }
    if (m_depth > 0) {
        if (!m_pending) {
            m_pending = error;
        }
        return;
    }
    report(asRuntimeError(error, m_changes != changesBefore));
}

void EventBoundary::report(const RuntimeError& error)
{
    m_program.errors().show(error);
    if (error.isFault()) {
        m_program.end(1);
    }
}

void EventBoundary::rethrowPending()
{
    if (m_pending) {
        std::exception_ptr error = std::exchange(m_pending, nullptr);
        std::rethrow_exception(error);
    }
}

void EventBoundary::noteChange()
{
    if (m_depth > 0) {
        ++m_changes;
    }
}

void EventBoundary::raiseLater(const RuntimeError& error)
{
    if (m_reportWaiting || !QCoreApplication::instance()) {
        return;
    }
    m_reportWaiting = true;
    QTimer::singleShot(0, &m_laterReports, [this, error] {
        m_reportWaiting = false;
        raise([&error] { throw error; });
    });
}

} // namespace runtime
