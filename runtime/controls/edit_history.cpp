// The bounded undo and redo history of a text box.

#include <runtime/controls/edit_history.h>

namespace runtime {

void EditHistory::record(State before)
{
    m_undo.push_back(std::move(before));
    // Dropping the front keeps the newest kMaxSteps states; the 101st record discards the oldest.
    if (m_undo.size() > kMaxSteps) {
        m_undo.pop_front();
    }
    // A new edit branches the history, so the undone states can no longer be redone.
    m_redo.clear();
}

std::optional<EditHistory::State> EditHistory::undo(State current)
{
    if (m_undo.empty()) {
        return std::nullopt;
    }
    State previous = std::move(m_undo.back());
    m_undo.pop_back();
    // The state being left becomes redoable; redo mirrors this by pushing onto the undo stack
    // without clearing redo.
    m_redo.push_back(std::move(current));
    return previous;
}

std::optional<EditHistory::State> EditHistory::redo(State current)
{
    if (m_redo.empty()) {
        return std::nullopt;
    }
    State next = std::move(m_redo.back());
    m_redo.pop_back();
    m_undo.push_back(std::move(current));
    return next;
}

void EditHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
}

} // namespace runtime
