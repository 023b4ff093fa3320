// How a text box raises Change, keeps its caret on Tab and bounds its undo history.

#include <runtime/controls/text_box.h>

#include <runtime/core/program.h>
#include <runtime/core/runtime_call.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>

#include <memory>

namespace runtime {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent), m_events(Program::current().events())
{
    connect(this, &QLineEdit::textEdited, this, m_events.entry([this] { edited(); }));
    connect(this, &QLineEdit::textChanged, this, m_events.entry([this] {
        // Text the program stores starts a new history, as the toolkit's own does.
        if (!m_userEdit && !m_settingText) {
            m_history.clear();
        }
        m_userEdit = false;
        m_shown = state();
    }));
    connect(this, &QLineEdit::cursorPositionChanged, this,
            m_events.entry([this] { m_shown = state(); }));
    connect(this, &QLineEdit::selectionChanged, this,
            m_events.entry([this] { m_shown = state(); }));
    m_shown = state();
}

void TextBox::onChange(std::function<void()> handler)
{
    m_change = std::move(handler);
}

void TextBox::replaceAsEdit(const QString& text)
{
    // The toolkit reports an insertion as an edit, so the box's own path for edits runs; an error
    // of the Change event it raises stops the caller here.
    const RuntimeCall call(m_events);
    selectAll();
    insert(text);
}

EditHistory::State TextBox::state() const
{
    return {text(), cursorPosition(), hasSelectedText() ? selectionStart() : cursorPosition(),
            selectionLength()};
}

void TextBox::showState(const EditHistory::State& state)
{
    const RuntimeCall call(m_events);
    const QScopedValueRollback<bool> settingText(m_settingText, true);
    setText(state.text);
    if (state.selectionLength == 0) {
        setCursorPosition(state.cursor);
    } else if (state.cursor == state.selectionStart) {
        setSelection(state.selectionStart + state.selectionLength, -state.selectionLength);
    } else {
        setSelection(state.selectionStart, state.selectionLength);
    }
    m_shown = this->state();
}

// The toolkit keeps a record of every character ever typed, pasted or deleted and offers no way to
// limit it; storing the text clears it. So after each edit the box records the state before it in
// its own bounded history and clears the toolkit's. Recording is part of the edit's event, before
// Change: when memory for it runs out, Change does not run, and the error says so.
void TextBox::edited()
{
    m_userEdit = true;
    m_events.raise([this] {
        m_history.record(m_shown);
        showState(state());
        runChange();
    });
}

void TextBox::undoEdit()
{
    m_events.raise([this] {
        if (const auto previous = m_history.undo(state())) {
            showState(*previous);
            runChange();
        }
    });
}

void TextBox::redoEdit()
{
    m_events.raise([this] {
        if (const auto next = m_history.redo(state())) {
            showState(*next);
            runChange();
        }
    });
}

void TextBox::runChange()
{
    if (m_change) {
        m_change();
    }
}

void TextBox::focusInEvent(QFocusEvent* event)
{
    m_events.enter([&] {
        // The toolkit selects the whole text when Tab brings the focus; the caret stays instead.
        const bool byTab =
            event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        const int caret = cursorPosition();
        QLineEdit::focusInEvent(event);
        if (byTab) {
            setCursorPosition(caret);
        }
    });
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    m_events.enter([&] {
        if (event->matches(QKeySequence::Undo)) {
            undoEdit();
        } else if (event->matches(QKeySequence::Redo)) {
            redoEdit();
        } else {
            QLineEdit::keyPressEvent(event);
            return;
        }
        event->accept();
    });
}

void TextBox::contextMenuEvent(QContextMenuEvent* event)
{
    m_events.enter([&] { showContextMenu(event->globalPos()); });
}

void TextBox::showContextMenu(QPoint position)
{
    // The toolkit's menu, with its Undo and Redo (found by their captions, which name no object)
    // taken over by the box's own history.
    const QString undoCaption = QCoreApplication::translate("QLineEdit", "&Undo");
    const QString redoCaption = QCoreApplication::translate("QLineEdit", "&Redo");
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        const bool isUndo = action->text().startsWith(undoCaption);
        const bool isRedo = action->text().startsWith(redoCaption);
        if (!isUndo && !isRedo) {
            continue;
        }
        action->disconnect();
        action->setEnabled(isUndo ? m_history.undoSteps() > 0 : m_history.redoSteps() > 0);
        connect(action, &QAction::triggered, this, m_events.entry([this, isUndo] {
            if (isUndo) {
                undoEdit();
            } else {
                redoEdit();
            }
        }));
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(position);
    // Shown, the menu deletes itself when it closes.
    menu.release();
}

} // namespace runtime
