// A text box: its Text and the Change event after each user edit.

#pragma once

#include <runtime/controls/edit_history.h>

#include <QLineEdit>

#include <functional>

namespace runtime {

class EventBoundary;

// A single-line text box. Its Change event runs after each edit by the user (typing, deleting,
// pasting, undoing: one event per edit), never for text the program stores.
//
// Taking the focus by Tab or Shift+Tab, the box keeps its caret where it was and selects nothing,
// so what is typed next goes where the caret stood: a code typed one character per visit, coming
// back with Tab each time, grows instead of being replaced. A click places the caret as usual.
//
// Undo (Ctrl+Z, and the context menu) and redo go through a bounded history (edit_history.h).
class TextBox : public QLineEdit {
    Q_OBJECT

public:
    explicit TextBox(QWidget* parent);

    QString Text() const { return text(); }

    // The handler of the Change event; it runs through the event boundary.
    void onChange(std::function<void()> handler);

    // Replaces the whole text as one edit of the user's, as pasting over the whole text selected
    // does: the edit goes into the undo history and Change runs inside this call; an error of
    // Change is rethrown here.
    void replaceAsEdit(const QString& text);

    const EditHistory& history() const { return m_history; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    EditHistory::State state() const;
    void showState(const EditHistory::State& state);
    void edited();
    void undoEdit();
    void redoEdit();
    void runChange();
    void showContextMenu(QPoint position);

    EventBoundary& m_events;
    std::function<void()> m_change;
    EditHistory m_history;
    // What the box showed before the edit under way; follows every change of text, caret and
    // selection.
    EditHistory::State m_shown;
    // Set while the box changes its own text (clearing the toolkit's history, undo, redo).
    bool m_settingText = false;
    // Set from a user's edit until the toolkit reports the new text.
    bool m_userEdit = false;
};

} // namespace runtime
