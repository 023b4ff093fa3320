// A canvas: the surface a window or picture box shows, its brush and device context, and the
// drawing on it.

#pragma once

#include <runtime/core/scale_mode.h>
#include <runtime/pictures/picture.h>

#include <gdi/brush.h>
#include <gdi/device_context.h>
#include <gdi/device_context_table.h>
#include <gdi/surface.h>

#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

class QPainter;

namespace runtime {

// What a window or picture box shows inside its border: a device context, whose surface is what
// shows and whose brush is the pattern operand of the raster operations drawn there, its
// background the canvas's background colour. Drawing through the canvas and through the
// context's handle (hDC) reaches the same surface with the same brush. The surface starts as the
// background colour with the stored picture at its top-left corner; PaintPicture draws into it.
// Its owner decides when it goes back to the background (a window or a box without persistent
// drawing does so when shown again or resized).
class Canvas {
public:
    // The canvas's device context is registered in `contexts`, which must outlive it.
    explicit Canvas(gdi::DeviceContextTable& contexts);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // How messages name the window or control this canvas belongs to.
    void setName(const QString& name) { m_name = name; }

    // A new surface of `size`. With `keepContent`, what was shown stays at the top-left and new
    // area is background; otherwise the whole surface is redrawn from the background. Throws
    // RuntimeError (Cause::OutOfMemory) when memory for the surface runs out; the canvas then
    // keeps its surface as it was.
    void resize(QSize size, bool keepContent);
    // The background colour, then the stored picture at its natural size from the top-left,
    // its transparent pixels over the background colour.
    void redrawBackground();

    const Picture& picture() const { return m_picture; }
    // Replaces the stored picture and redraws from the background.
    void setPicture(const Picture& picture);
    // A picture of what the canvas shows now. Throws RuntimeError (Cause::OutOfMemory) when
    // memory for the copy runs out.
    Picture image() const;

    gdi::Pixel backColor() const { return m_context.brush.background; }
    void setBackColor(gdi::Pixel color);
    void setFillColor(gdi::Pixel color);
    void setFillStyle(gdi::FillStyle style);

    ScaleMode scaleMode() const { return m_scaleMode; }
    void setScaleMode(ScaleMode mode) { m_scaleMode = mode; }
    // The inner size in the scale unit.
    float scaleWidth() const;
    float scaleHeight() const;

    // Stretches the part (x2, y2, w2, h2) of `picture` onto (x1, y1, w1, h1) under raster
    // operation `opcode`, all in the scale unit. Negative w1 or h1 mirror. A picture with
    // transparency is laid over the background colour first, as the canvas would show it, and
    // where the part reaches beyond the picture it is the background colour too. Throws
    // RuntimeError for a null picture or coordinates that are not finite, and with
    // Cause::OutOfMemory, nothing drawn, when memory for scratch space runs out.
    void paintPicture(const Picture& picture, float x1, float y1, float w1, float h1,
                      std::int16_t x2, std::int16_t y2, float w2, float h2, std::int32_t opcode);

    // The handle of this canvas's device context. A canvas made while the program's table of
    // contexts could not grow has none: it draws and shows as any other, and asking for its
    // handle throws RuntimeError (Cause::OutOfMemory).
    std::int32_t hDC() const;

    const gdi::Surface& surface() const { return m_context.surface; }
    // The brush of the device context: the pattern operand of what is drawn on this canvas.
    const gdi::Brush& brush() const { return m_context.brush; }
    // The last BitBlt through the handle (gdi/device_context.h).
    const gdi::DeviceContext::Blit& lastBlit() const { return m_context.lastBlit; }

    // Shows the surface in `area` of the painter's device, from its top-left corner and clipped
    // to it. Where the surface does not reach (it could not grow with its owner), the background
    // colour shows.
    void paint(QPainter& painter, const QRect& area) const;

private:
    gdi::DeviceContextTable& m_contexts;
    gdi::DeviceContext m_context;
    Picture m_picture;
    QString m_name;
    ScaleMode m_scaleMode = ScaleMode::Twips;
    std::uint32_t m_handle = 0;
};

// A colour as the forms runtime stores it, 0x00BBGGRR, as a pixel.
gdi::Pixel pixelFromColor(std::int32_t color);

} // namespace runtime
