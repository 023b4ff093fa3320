// Where the toolkit enters the program: events, their errors, and the calls that are no events.

#pragma once

#include <runtime/core/runtime_error.h>

#include <QObject>
#include <QTimer>

#include <concepts>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace runtime {

class Program;

// Where the toolkit enters a program. Nothing the program throws ever goes back into the toolkit:
// every call from it into the runtime goes through here, and this class itself throws nothing.
//
// Events (raise): a Click, a Change, the program's own start. Handlers trap no errors: a failing
// step throws and the handler stops there. The boundary of the outermost event reports the error:
// the program's error reporter shows it, and an error that is a fault then ends the program with
// exit status 1. An event raised inside another one (a Click run by SetFocus inside a Change)
// keeps its error pending for the event that raised it: the next runtime call of that event
// throws it (runtime_call.h), and at the latest the raising event takes it as its own error when
// its handler returns. So a nested error is reported in the event that raised it, and nothing is
// pending once the outermost event is over.
//
// Calls that are no events (enter): painting, resizing, showing, keys, the focus, a closing
// window, a signal that keeps a control's own state. What they throw is reported once the event
// loop is idle, as the error of an event of its own, since there is no handler to stop.
//
// Running out of memory (a RuntimeError with Cause::OutOfMemory, or std::bad_alloc from the
// toolkit or the standard library) lets the program run on only while the event has changed
// nothing; after a change it is a fault, as any other error is. Whether an event changed
// something is counted by the RuntimeCall that every changing runtime call takes first.
//
// When an error cannot be reported (memory runs out while the message is made or shown), the
// program writes one line to the standard error stream and ends at once with exit status 1.
class EventBoundary {
public:
    explicit EventBoundary(Program& program);
    EventBoundary(const EventBoundary&) = delete;
    EventBoundary& operator=(const EventBoundary&) = delete;

    // Runs `handler` as one event. Once the program has ended, no handler runs.
    template <class Handler> void raise(Handler&& handler) noexcept { runEvent(Call(handler)); }

    // Runs `entry`, a call from the toolkit that is no event; what it throws is reported later.
    // An entry that gives a value (a size, an item's data) gives it here as an optional, empty
    // when the entry threw, so that the caller answers the toolkit with a default instead.
    template <class Entry> auto enter(Entry&& entry) noexcept
    {
        using Result = std::invoke_result_t<Entry&>;
        if constexpr (std::is_void_v<Result>) {
            runEntry(Call(entry));
        } else {
            static_assert(std::is_nothrow_move_constructible_v<Result>,
                          "handing the value back must not throw");
            std::optional<Result> result;
            auto keep = [&] { result.emplace(entry()); };
            runEntry(Call(keep));
            return result;
        }
    }

    // `entry` as a slot for a toolkit signal: it runs through enter(), with as many of the
    // signal's arguments as it takes. The boundary must outlive the connection.
    template <class Entry> auto entry(Entry entry)
    {
        return [ this, entry = std::move(entry) ](
            auto&&... arguments) noexcept requires std::invocable<const Entry&,
                                                                  decltype(arguments)...>
        {
            this->enter([&] { entry(std::forward<decltype(arguments)>(arguments)...); });
        };
    }

    // Reports `error` once the event loop is next idle, as the error of an event of its own. While
    // one such report waits, further ones are dropped; one still waiting when the program goes is
    // dropped with it.
    void raiseLater(std::exception_ptr error) noexcept;

private:
    friend class RuntimeCall;

    // A callable by reference, so that running one allocates nothing.
    class Call {
    public:
        template <class F>
        explicit Call(F& callable)
            : m_callable(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
              m_run([](void* f) { (*static_cast<std::remove_reference_t<F>*>(f))(); })
        {
        }
        void operator()() const { m_run(m_callable); }

    private:
        void* m_callable;
        void (*m_run)(void*);
    };

    void runEvent(Call handler) noexcept;
    void runEntry(Call entry) noexcept;
    void report(std::exception_ptr error, bool changed) noexcept;
    void reportLater() noexcept;

    // For RuntimeCall: a runtime call changed what the program holds or shows.
    void noteChange() noexcept;
    // For RuntimeCall: throws the error a nested event left pending for the running event.
    void rethrowPending();

    Program& m_program;
    // How many events are running, one inside the other.
    int m_depth = 0;
    // The first error of a nested event, until the running event takes it.
    std::exception_ptr m_pending;
    // Counts the changes noted since the program started; an event compares it before and after.
    unsigned long long m_changes = 0;
    // The error waiting for the event loop, and the timer made beforehand that takes it there, so
    // that scheduling a report makes no new object (should starting the timer fail, the program
    // ends as when a report cannot be shown); the timer goes with the program.
    std::exception_ptr m_later;
    QTimer m_laterTimer;
};

} // namespace runtime
