/*
 * Shows a canvas in a sunken frame. Setters forward to the canvas and schedule a repaint where the
 * visible image changes, and paintEvent copies the canvas surface into the contents rectangle. The
 * AutoRedraw flag is passed to the canvas on each resize and decides whether showing the box
 * redraws its background.
 */
#include "picture_box.h"

#include "runtime_error.h"

#include <gdi/brush.h>

#include <QPainter>
#include <QShowEvent>

namespace runtime {

PictureBox::PictureBox(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFocusPolicy(Qt::NoFocus);
    // The frame and the canvas image, sized to the contents rectangle on resize, paint the whole
    // widget, so Qt skips erasing it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setPicture(const runtime::Picture& picture)
{
    m_canvas.setPicture(picture);
    update();
}

void PictureBox::setScaleMode(int mode)
{
    m_canvas.setScaleMode(scaleModeFromNumber(mode));
}

void PictureBox::setAutoRedraw(bool on)
{
    // Only switching from off to on redraws; setting the same value or turning it off leaves the
    // canvas as it is.
    if (on && !m_autoRedraw) {
        // The persistent image starts from the background colour and the stored picture.
        m_canvas.redrawBackground();
        update();
    }
    m_autoRedraw = on;
}

void PictureBox::setBackColor(std::int32_t color)
{
    m_canvas.setBackColor(pixelFromColor(color));
    m_canvas.redrawBackground();
    update();
}

void PictureBox::setFillColor(std::int32_t color)
{
    m_canvas.setFillColor(pixelFromColor(color));
}

void PictureBox::setFillStyle(int style)
{
    // Checked before the canvas is touched, so a bad style throws and the old one stays.
    if (!gdi::isValidFillStyle(style)) {
        throw RuntimeError(
            RuntimeError::Cause::Fault, RuntimeError::Code::InvalidPropertyValue,
            QStringLiteral("FillStyle %1 is not valid. Accepted: 0 to 7.").arg(style));
    }
    m_canvas.setFillStyle(gdi::FillStyle(style));
}

void PictureBox::PaintPicture(const runtime::Picture& picture, float x1, float y1, float width1,
                              float height1, std::int16_t x2, std::int16_t y2, float width2,
                              float height2, std::int32_t opcode)
{
    m_canvas.paintPicture(picture, x1, y1, width1, height1, x2, y2, width2, height2, opcode);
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
    const QRect inner = contentsRect();
    painter.setClipRect(inner);
    painter.drawImage(inner.topLeft(), imageOf(m_canvas.surface()));
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_canvas.resize(contentsRect().size(), m_autoRedraw);
}

void PictureBox::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    if (!m_autoRedraw && !event->spontaneous()) {
        m_canvas.redrawBackground();
    }
}

} // namespace runtime
