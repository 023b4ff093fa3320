// How events run, nest and report their errors, and how calls from the toolkit are kept from
// throwing into it.

#include <runtime/core/event_boundary.h>

#include <runtime/core/program.h>

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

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

// The last resort when an error cannot be shown: one line on the standard error stream, written
// without allocating, and the program ends at once with exit status 1.
[[noreturn]] void cannotReport(const std::exception_ptr& error) noexcept
{
    const char* what = "an error of unknown kind";
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& known) {
            what = known.what();
        } catch (...) {
        }
    }
    std::fputs("ropdemo: this error could not be reported, so the program ends: ", stderr);
    std::fputs(what, stderr);
    std::fputs("\n", stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

EventBoundary::EventBoundary(Program& program) : m_program(program)
{
    m_laterTimer.setSingleShot(true);
    m_laterTimer.setInterval(0);
    QObject::connect(&m_laterTimer, &QTimer::timeout, &m_laterTimer, [this] { reportLater(); });
}

void EventBoundary::runEvent(Call handler) noexcept
{
    if (m_program.hasEnded()) {
        return;
    }
    // Each event has its own pending error: what a nested event leaves is this event's, and what
    // an event around it had pending waits for that one.
    std::exception_ptr outerPending = std::exchange(m_pending, nullptr);
    const unsigned long long changesBefore = m_changes;
    ++m_depth;
    std::exception_ptr error;
    try {
        handler();
    } catch (...) {
        error = std::current_exception();
    }
    --m_depth;
    // An error of a nested event that no runtime call threw came before whatever stopped the
    // handler afterwards.
    if (std::exception_ptr nested = std::exchange(m_pending, std::move(outerPending))) {
        error = std::move(nested);
    }
    if (!error) {
        return;
    }
    if (m_depth > 0) {
        if (!m_pending) {
            m_pending = std::move(error);
        }
        return;
    }
    report(std::move(error), m_changes != changesBefore);
}

void EventBoundary::runEntry(Call entry) noexcept
{
    try {
        entry();
    } catch (...) {
        raiseLater(std::current_exception());
    }
}

void EventBoundary::report(std::exception_ptr error, bool changed) noexcept
{
    try {
        const RuntimeError reported = asRuntimeError(error, changed);
        m_program.errors().show(reported);
        if (reported.isFault()) {
            m_program.end(1);
        }
    } catch (...) {
        cannotReport(error);
    }
}

void EventBoundary::rethrowPending()
{
    if (m_pending) {
        std::rethrow_exception(std::exchange(m_pending, nullptr));
    }
}

void EventBoundary::noteChange() noexcept
{
    if (m_depth > 0) {
        ++m_changes;
    }
}

void EventBoundary::raiseLater(std::exception_ptr error) noexcept
{
    if (m_later || m_program.hasEnded() || !QCoreApplication::instance()) {
        return;
    }
    m_later = std::move(error);
    try {
        m_laterTimer.start();
    } catch (...) {
        cannotReport(std::exchange(m_later, nullptr));
    }
}

void EventBoundary::reportLater() noexcept
{
    if (std::exception_ptr error = std::exchange(m_later, nullptr)) {
        raise([&error] { std::rethrow_exception(error); });
    }
}

} // namespace runtime
