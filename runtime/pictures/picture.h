// A picture object: an immutable surface shared by everything that holds it.

#pragma once

#include <gdi/surface.h>

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace runtime {

// A picture object: an immutable surface shared by everything that holds it. A null picture has
// no surface; setting a picture box's Picture to it clears the picture.
//
// An opaque picture's pixels are the engine's 0xFFRRGGBB. A picture with transparency keeps its
// alpha: its pixels are 0xAARRGGBB, not premultiplied, and some are not opaque. Such a picture
// is never given to the engine as it is: whoever shows or paints it lays it over a background
// colour first (drawPicture), because only the control that shows it knows that colour.
class Picture {
public:
    enum class Transparency { None, Alpha };

    Picture() = default;
    explicit Picture(gdi::Surface surface, Transparency transparency = Transparency::None)
        : m_surface(std::make_shared<const gdi::Surface>(std::move(surface))),
          m_transparency(transparency)
    {
    }

    bool isNull() const { return !m_surface; }
    int width() const { return m_surface ? m_surface->width() : 0; }
    int height() const { return m_surface ? m_surface->height() : 0; }
    bool hasTransparency() const { return m_transparency == Transparency::Alpha; }
    // Null for a null picture.
    const gdi::Surface* surface() const { return m_surface.get(); }

    // What the picture is, for a person: the name of the file it was read from; empty for one
    // made otherwise.
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // A QImage that shares the picture's pixels (RGB32, or ARGB32 with transparency); valid
    // while this picture lives.
    QImage image() const;

private:
    std::shared_ptr<const gdi::Surface> m_surface;
    Transparency m_transparency = Transparency::None;
    QString m_name;
};

// Surfaces and QImage share the layout of QImage::Format_RGB32.
QImage imageOf(const gdi::Surface& surface);

// A picture holding a copy of `image`'s pixels, with transparency when some pixel is not
// opaque. A null image gives a null picture; nothing when memory for the copy runs out.
std::optional<Picture> pictureFromImage(const QImage& image);

// Draws `picture` at its natural size at the top-left of `target`, clipped to it. Where the
// picture is transparent, `background` shows through.
void drawPicture(gdi::Surface& target, const Picture& picture, gdi::Pixel background);

} // namespace runtime
