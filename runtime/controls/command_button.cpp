// How a command button raises Click and takes the keys that press it.

#include <runtime/controls/command_button.h>

#include <runtime/core/program.h>
#include <runtime/core/running_command.h>

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace runtime {

CommandButton::CommandButton(QWidget* parent)
    : QPushButton(parent), m_events(Program::current().events())
{
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_click) {
            m_events.raise([this] {
                const RunningCommand running(text());
                m_click();
            });
        }
    });
}

void CommandButton::onClick(std::function<void()> handler)
{
    m_click = std::move(handler);
}

namespace {

bool isEnterKey(const QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    return enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The same key event with Space in place of Return or Enter.
QKeyEvent asSpace(const QKeyEvent* event)
{
    return QKeyEvent(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                     event->isAutoRepeat(), ushort(event->count()));
}

} // namespace

// Return and keypad Enter press the focused button as Space does: down on the press, clicked on
// the release. The toolkit gives Enter to default buttons only, and no window here has one.
void CommandButton::keyPressEvent(QKeyEvent* event)
{
    m_events.enter([&] {
        if (!isEnterKey(event)) {
            QPushButton::keyPressEvent(event);
            return;
        }
        QKeyEvent space = asSpace(event);
        QPushButton::keyPressEvent(&space);
        event->setAccepted(space.isAccepted());
    });
}

void CommandButton::keyReleaseEvent(QKeyEvent* event)
{
    m_events.enter([&] {
        if (!isEnterKey(event)) {
            QPushButton::keyReleaseEvent(event);
            return;
        }
        QKeyEvent space = asSpace(event);
        QPushButton::keyReleaseEvent(&space);
        event->setAccepted(space.isAccepted());
    });
}

void CommandButton::paintEvent(QPaintEvent*)
{
    m_events.enter([this] { paintFace(); });
}

void CommandButton::paintFace()
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    // The style's label rectangle keeps wide margins; a classic button face uses nearly all of
    // its width, which the long captions of the demonstration windows need.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    QRect face = rect().adjusted(frame + 1, frame, -frame - 1, -frame);
    if (isDown()) {
        face.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    painter.setClipRect(face);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    painter.drawItemText(face, flags, option.palette, isEnabled(), text(), QPalette::ButtonText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = face.adjusted(1, 1, -1, -1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace runtime
