// The guard a runtime call takes first when it changes what the program holds or shows, or raises
// an event.

#pragma once

#include <runtime/core/event_boundary.h>

#include <exception>

namespace runtime {

// When the change of a runtime call counts for the event that makes it (event_boundary.h).
enum class Change {
    // From the start: whatever stops the call may have left part of it done. The default.
    AtStart,
    // Once the call returns: the call leaves everything as it was when it throws, because it does
    // whatever can fail (allocating, checking) before it changes anything.
    OnReturn,
};

// Taken first, as a local, by every runtime call that changes what the program holds or shows
// (a window shown, a picture set, pixels drawn, a device context handed out, the focus moved) or
// that raises an event:
//
//     void PictureBox::setFillStyle(gdi::FillStyle style)
//     {
//         const RuntimeCall call(m_events);
//         ...
//     }
//
// It keeps the event boundary's two rules, so that no call can forget them:
// - The change counts for the running event (outside events it is not counted), so that running
//   out of memory afterwards is a fault rather than an error the program runs on from.
// - An error that an event raised inside the running one left pending is thrown instead of the
//   call when the call starts, and after the call when the call raised it, so the handler stops
//   at the step that failed. A call that is itself leaving by an error throws nothing more; the
//   event boundary then reports the first of the two.
class RuntimeCall {
public:
    explicit RuntimeCall(EventBoundary& events, Change change = Change::AtStart)
        : m_events(events), m_change(change), m_uncaught(std::uncaught_exceptions())
    {
        m_events.rethrowPending();
        if (m_change == Change::AtStart) {
            m_events.noteChange();
        }
    }

    ~RuntimeCall() noexcept(false)
    {
        if (std::uncaught_exceptions() > m_uncaught) {
            return;
        }
        if (m_change == Change::OnReturn) {
            m_events.noteChange();
        }
        m_events.rethrowPending();
    }

    RuntimeCall(const RuntimeCall&) = delete;
    RuntimeCall& operator=(const RuntimeCall&) = delete;

private:
    EventBoundary& m_events;
    Change m_change;
    int m_uncaught;
};

} // namespace runtime
