// The bounded undo and redo history of a text box.

#pragma once

#include <QString>

#include <cstddef>
#include <deque>
#include <optional>

namespace runtime {

// The undo and redo history of a text box, bounded: it keeps the last kMaxSteps edits and forgets
// older ones, so a long session's memory settles.
//
// Why 100: a code is typed one character per visit to the box and has at most 11 characters
// ("-2147483648", "&HFFFFFFFF&"), so 100 steps take back the typing of nine whole codes, more than
// anyone undoes by hand; and the history then holds at most 100 texts (each at most the box's
// 32767 characters), where the toolkit's own history kept a record of every character ever typed,
// pasted or deleted.
class EditHistory {
public:
    static constexpr std::size_t kMaxSteps = 100;

    // What the box showed: its text, the caret, and the selection (length 0: none).
    struct State {
        QString text;
        int cursor = 0;
        int selectionStart = 0;
        int selectionLength = 0;
    };

    // An edit was made from `before`: it goes on the undo stack (the oldest step goes when there
    // are more than kMaxSteps), and what was undone can no longer be redone.
    void record(State before);
    // The state before the last edit, with `current` kept for redo; nothing when there is none.
    std::optional<State> undo(State current);
    // The state the last undo took back, with `current` kept for undo; nothing when there is none.
    std::optional<State> redo(State current);
    void clear();

    std::size_t undoSteps() const { return m_undo.size(); }
    std::size_t redoSteps() const { return m_redo.size(); }

private:
    std::deque<State> m_undo;
    std::deque<State> m_redo;
};

} // namespace runtime
