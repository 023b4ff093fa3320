// How a canvas draws pictures on its surface and paints itself.

#include <runtime/core/canvas.h>

#include <runtime/core/runtime_error.h>
#include <runtime/pictures/memory_size.h>

#include <gdi/blit.h>
#include <gdi/raster_op.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QPalette>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <optional>

namespace runtime {

namespace {

// The context of this file's messages for translators.
class Messages {
    // Messages::tr looks up this file's texts under the runtime::Canvas context.
    Q_DECLARE_TR_FUNCTIONS(runtime::Canvas)
};

// The default background: the application palette's button colour, taken when a canvas is made and
// turned channel by channel into a gdi pixel.
gdi::Pixel buttonFace()
{
    const QColor color = QApplication::palette().color(QPalette::Button);
    return gdi::rgb(std::uint8_t(color.red()), std::uint8_t(color.green()),
                    std::uint8_t(color.blue()));
}

// The part of `source` that fits, copied to the top-left of `destination`.
void copyTopLeft(gdi::Surface& destination, const gdi::Surface& source)
{
    // Only the overlap is copied, row by row. For example, a 100 x 50 source into a 200 x 80
    // destination copies 50 rows of 100 pixels, and the rest of the destination keeps what it
    // held.
    const int width = std::min(destination.width(), source.width());
    const int height = std::min(destination.height(), source.height());
    for (int y = 0; y < height; ++y) {
        std::copy_n(source.scanline(y), width, destination.scanline(y));
    }
}

// Every memory shortage in this file becomes a RuntimeError with both cause and code OutOfMemory,
// carrying the message built by the caller.
[[noreturn]] void throwOutOfMemory(const QString& message)
{
    throw RuntimeError(RuntimeError::Cause::OutOfMemory, RuntimeError::Code::OutOfMemory, message);
}

} // namespace

// The low byte is red, the next green, the next blue, and the top byte is ignored. For example,
// 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
gdi::Pixel pixelFromColor(std::int32_t color)
{
    const auto value = std::uint32_t(color);
    return gdi::rgb(std::uint8_t(value & 0xFF), std::uint8_t((value >> 8) & 0xFF),
                    std::uint8_t((value >> 16) & 0xFF));
}

// A canvas starts with an empty surface and a brush with a transparent fill style, the opaque
// value and the button-face background.
Canvas::Canvas(gdi::DeviceContextTable& contexts)
    : m_contexts(contexts), m_context{
                                gdi::Surface(),
                                gdi::Brush{gdi::FillStyle::Transparent, gdi::kOpaque, buttonFace()},
                                {}}
{
    // The handle is kept for the canvas's lifetime and released in the destructor. hDC treats a
    // handle of 0 as having none.
    m_handle = m_contexts.create(m_context);
}

Canvas::~Canvas()
{
    m_contexts.release(m_handle);
}

void Canvas::resize(QSize size, bool keepContent)
{
    // Sizes are clamped to 0..kMaxSide, so a negative side gives an empty surface and an oversized
    // one is capped. The comparison below uses the clamped sides.
    const int width = std::clamp(size.width(), 0, gdi::Surface::kMaxSide);
    const int height = std::clamp(size.height(), 0, gdi::Surface::kMaxSide);
    // At the same size no surface is made. Without keepContent, what was drawn is erased as if the
    // canvas had been sized anew.
    if (width == m_context.surface.width() && height == m_context.surface.height()) {
        if (!keepContent) {
            redrawBackground();
        }
        return;
    }
    std::optional<gdi::Surface> resized =
        gdi::Surface::create(width, height, m_context.brush.background);
    // When creation fails, nothing has changed yet: the old surface stays as it was, and paint
    // fills the area beyond it with the background.
    if (!resized) {
        throwOutOfMemory(Messages::tr("Memory ran out: %1 cannot show %2 x %3 pixels, which "
                                      "need %4. It keeps showing what it showed at %5 x %6.")
                             .arg(m_name)
                             .arg(width)
                             .arg(height)
                             .arg(memorySize(gdi::Surface::bytesFor(width, height)))
                             .arg(m_context.surface.width())
                             .arg(m_context.surface.height()));
    }
    // A surface that never had a size holds nothing to keep: a persistent image switched on
    // before the control was first laid out starts from the background and the picture.
    if (keepContent && !m_context.surface.isEmpty()) {
        // The old pixels stay at the top-left and the picture is not drawn again, so drawing
        // survives the resize. New areas show the background the new surface was created with.
        copyTopLeft(*resized, m_context.surface);
        m_context.surface = std::move(*resized);
    } else {
        m_context.surface = std::move(*resized);
        redrawBackground();
    }
}

// This erases everything drawn: the surface is filled with the background, then the stored picture
// is drawn over it.
void Canvas::redrawBackground()
{
    m_context.surface.fill(m_context.brush.background);
    drawPicture(m_context.surface, m_picture, m_context.brush.background);
}

// A new picture replaces anything drawn, not just the previous picture.
void Canvas::setPicture(const Picture& picture)
{
    m_picture = picture;
    redrawBackground();
}

// Only the surface is copied. The background that paint adds beyond a smaller surface is not part
// of the image.
Picture Canvas::image() const
{
    std::optional<gdi::Surface> copy = m_context.surface.clone();
    if (!copy) {
        throwOutOfMemory(Messages::tr("Memory ran out: a picture of what %1 shows, %2 x %3 "
                                      "pixels, needs %4.")
                             .arg(m_name)
                             .arg(m_context.surface.width())
                             .arg(m_context.surface.height())
                             .arg(memorySize(gdi::Surface::bytesFor(m_context.surface.width(),
                                                                    m_context.surface.height()))));
    }
    return Picture(std::move(*copy));
}

std::int32_t Canvas::hDC() const
{
    if (m_handle == 0) {
        throwOutOfMemory(Messages::tr("Memory ran out: %1 has no device context, so it has no "
                                      "hDC. The program has %2 in use.")
                             .arg(m_name)
                             .arg(m_contexts.liveCount()));
    }
    return std::int32_t(m_handle);
}

// The opaque bit is always set here. The surface is not redrawn, so callers call redrawBackground
// themselves.
void Canvas::setBackColor(gdi::Pixel color)
{
    m_context.brush.background = color | gdi::kOpaque;
}

void Canvas::setFillColor(gdi::Pixel color)
{
    m_context.brush.color = color | gdi::kOpaque;
}

void Canvas::setFillStyle(gdi::FillStyle style)
{
    m_context.brush.style = style;
}

// The surface is drawn at the area's top-left, clipped to the area. Whatever of the area it does
// not cover is filled with the background; for example, a 300 x 200 area with a 200 x 200 surface
// gets a 100 x 200 strip at its right.
void Canvas::paint(QPainter& painter, const QRect& area) const
{
    painter.setClipRect(area);
    const QImage shown = imageOf(m_context.surface);
    const QRegion beyond = QRegion(area) - QRect(area.topLeft(), shown.size());
    for (const QRect& part : beyond) {
        painter.fillRect(part, QColor::fromRgb(m_context.brush.background));
    }
    painter.drawImage(area.topLeft(), shown);
}

// The size in pixels divided by pixels per unit of the current scale mode.
float Canvas::scaleWidth() const
{
    return float(m_context.surface.width() / pixelsPerUnit(m_scaleMode));
}

float Canvas::scaleHeight() const
{
    return float(m_context.surface.height() / pixelsPerUnit(m_scaleMode));
}

void Canvas::paintPicture(const Picture& picture, float x1, float y1, float w1, float h1,
                          std::int16_t x2, std::int16_t y2, float w2, float h2, std::int32_t opcode)
{
    // A null picture is rejected before anything is allocated or drawn.
    if (picture.isNull()) {
        throw RuntimeError(RuntimeError::Cause::Fault, RuntimeError::Code::InvalidPicture,
                           Messages::tr("PaintPicture was given no picture."));
    }
    // A picture with transparency is painted as this canvas would show it: over its background.
    const gdi::Surface* source = picture.surface();
    std::optional<gdi::Surface> laidOver;
    // The transparent picture is flattened onto a temporary surface the picture's own size, filled
    // with the background. The blit then reads that surface instead of the picture.
    if (picture.hasTransparency()) {
        laidOver =
            gdi::Surface::create(picture.width(), picture.height(), m_context.brush.background);
        if (!laidOver) {
            throwOutOfMemory(
                Messages::tr("Memory ran out: PaintPicture on %1 needs %2 to lay the picture's "
                             "%3 x %4 pixels over the background. Nothing was drawn.")
                    .arg(m_name)
                    .arg(memorySize(gdi::Surface::bytesFor(picture.width(), picture.height())))
                    .arg(picture.width())
                    .arg(picture.height()));
        }
        drawPicture(*laidOver, picture, m_context.brush.background);
        source = &*laidOver;
    }
    // All ten coordinates are in the scale unit and become pixels by this one factor, destination
    // and source alike.
    const double scale = pixelsPerUnit(m_scaleMode);
    // The part of the source rectangle beyond the picture is this canvas's background colour, as
    // a box shows around a picture smaller than itself.
    const gdi::BlitResult painted =
        gdi::stretchBlt(m_context.surface, m_context.brush, x1 * scale, y1 * scale, w1 * scale,
                        h1 * scale, source, x2 * scale, y2 * scale, w2 * scale, h2 * scale,
                        std::uint32_t(opcode), m_context.brush.background);
    // A shortage of working space is reported apart from other failures, with the number of bytes
    // the blit asked for.
    if (painted.status == gdi::BlitResult::Status::OutOfMemory) {
        throwOutOfMemory(Messages::tr("Memory ran out: PaintPicture on %1 needs %2 of working "
                                      "space. Nothing was drawn.")
                             .arg(m_name, memorySize(painted.bytesWanted)));
    }
    // Any other failed result is treated as arguments the blit cannot draw with, and all eight
    // coordinates are shown as given.
    if (!painted) {
        throw RuntimeError(
            RuntimeError::Cause::Fault, RuntimeError::Code::InvalidProcedureCall,
            Messages::tr("PaintPicture cannot draw to (%1, %2, %3, %4) from (%5, %6, %7, %8).")
                .arg(x1)
                .arg(y1)
                .arg(w1)
                .arg(h1)
                .arg(x2)
                .arg(y2)
                .arg(w2)
                .arg(h2));
    }
}

} // namespace runtime
