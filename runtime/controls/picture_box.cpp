// How a picture box draws, keeps its picture and hands out its device context.

#include <runtime/controls/picture_box.h>

#include <runtime/core/program.h>
#include <runtime/core/runtime_error.h>

#include <QPainter>
#include <QShowEvent>

namespace runtime {

PictureBox::PictureBox(QWidget* parent)
    : QFrame(parent), m_events(Program::current().events()),
      m_canvas(Program::current().deviceContexts())
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(this, &QObject::objectNameChanged, this,
            [this](const QString& name) { m_canvas.setName(name); });
}

void PictureBox::setPicture(const runtime::Picture& picture)
{
    m_canvas.setPicture(picture);
    m_events.noteChange();
    update();
}

void PictureBox::setScaleMode(runtime::ScaleMode mode)
{
    m_canvas.setScaleMode(mode);
    m_events.noteChange();
}

void PictureBox::setAutoRedraw(bool on)
{
    if (on && !m_autoRedraw) {
        // The persistent image starts from the background colour and the stored picture.
        m_canvas.redrawBackground();
        update();
    }
    m_autoRedraw = on;
    m_events.noteChange();
}

void PictureBox::setBackColor(std::int32_t color)
{
    m_canvas.setBackColor(pixelFromColor(color));
    m_canvas.redrawBackground();
    m_events.noteChange();
    update();
}

void PictureBox::setFillColor(std::int32_t color)
{
    m_canvas.setFillColor(pixelFromColor(color));
    m_events.noteChange();
}

void PictureBox::setFillStyle(gdi::FillStyle style)
{
    m_canvas.setFillStyle(style);
    m_events.noteChange();
}

std::int32_t PictureBox::hDC() const
{
    // Whoever holds the handle may draw through it, unseen by the runtime.
    m_events.noteChange();
    return m_canvas.hDC();
}

void PictureBox::PaintPicture(const runtime::Picture& picture, float x1, float y1, float width1,
                              float height1, std::int16_t x2, std::int16_t y2, float width2,
                              float height2, std::int32_t opcode)
{
    m_canvas.paintPicture(picture, x1, y1, width1, height1, x2, y2, width2, height2, opcode);
    m_events.noteChange();
    update();
}

void PictureBox::Refresh()
{
    repaint();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    m_canvas.paint(painter, contentsRect());
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    try {
        m_canvas.resize(contentsRect().size(), m_autoRedraw);
    } catch (const RuntimeError& error) {
        m_events.raiseLater(error);
    }
}

void PictureBox::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    if (!m_autoRedraw && !event->spontaneous()) {
        m_canvas.redrawBackground();
    }
}

} // namespace runtime
