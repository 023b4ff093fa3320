// How a text box raises Change, keeps its caret on Tab and bounds its undo history.

#include <runtime/controls/text_box.h>

#include <runtime/core/program.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>

namespace runtime {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent), m_events(Program::current().events())
{
    connect(this, &QLineEdit::textEdited, this, [this] { edited(); });
    connect(this, &QLineEdit::textChanged, this, [this] {
        // Text the program stores starts a new history, as the toolkit's own does.
        if (!m_userEdit && !m_settingText) {
            m_history.clear();
        }
        m_userEdit = false;
        m_shown = state();
    });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { m_shown = state(); });
    connect(this, &QLineEdit::selectionChanged, this, [this] { m_shown = state(); });
    m_shown = state();
}

void TextBox::onChange(std::function<void()> handler)
{
    m_change = std::move(handler);
}

void TextBox::replaceAsEdit(const QString& text)
{
    // The toolkit reports an insertion as an edit, so the box's own path for edits runs.
    selectAll();
    insert(text);
    m_events.rethrowPending();
}

EditHistory::State TextBox::state() const
{
    return {text(), cursorPosition(), hasSelectedText() ? selectionStart() : cursorPosition(),
            selectionLength()};
}

void TextBox::showState(const EditHistory::State& state)
{
    m_settingText = true;
    setText(state.text);
    if (state.selectionLength == 0) {
        setCursorPosition(state.cursor);
    } else if (state.cursor == state.selectionStart) {
        setSelection(state.selectionStart + state.selectionLength, -state.selectionLength);
    } else {
        setSelection(state.selectionStart, state.selectionLength);
    }
    m_settingText = false;
    m_shown = this->state();
}

// The toolkit keeps a record of every character ever typed, pasted or deleted and offers no way to
// limit it; storing the text clears it. So after each edit the box records the state before it in
// its own bounded history and clears the toolkit's.
void TextBox::edited()
{
    m_userEdit = true;
    m_history.record(m_shown);
    showState(state());
    raiseChange();
}

void TextBox::undoEdit()
{
    if (const auto previous = m_history.undo(state())) {
        showState(*previous);
        raiseChange();
    }
}

void TextBox::redoEdit()
{
    if (const auto next = m_history.redo(state())) {
        showState(*next);
        raiseChange();
    }
}

void TextBox::raiseChange()
{
    if (m_change) {
        m_events.raise(m_change);
    }
}

void TextBox::focusInEvent(QFocusEvent* event)
{
    // The toolkit selects the whole text when Tab brings the focus; the caret stays instead.
    const bool byTab =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    const int caret = cursorPosition();
    QLineEdit::focusInEvent(event);
    if (byTab) {
        setCursorPosition(caret);
    }
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo)) {
        undoEdit();
    } else if (event->matches(QKeySequence::Redo)) {
        redoEdit();
    } else {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TextBox::contextMenuEvent(QContextMenuEvent* event)
{
    // The toolkit's menu, with its Undo and Redo (found by their captions, which name no object)
    // taken over by the box's own history.
    const QString undoCaption = QCoreApplication::translate("QLineEdit", "&Undo");
    const QString redoCaption = QCoreApplication::translate("QLineEdit", "&Redo");
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        const bool isUndo = action->text().startsWith(undoCaption);
        const bool isRedo = action->text().startsWith(redoCaption);
        if (!isUndo && !isRedo) {
            continue;
        }
        action->disconnect();
        action->setEnabled(isUndo ? m_history.undoSteps() > 0 : m_history.redoSteps() > 0);
        connect(action, &QAction::triggered, this, [this, isUndo] {
            if (isUndo) {
                undoEdit();
            } else {
                redoEdit();
            }
        });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace runtime
