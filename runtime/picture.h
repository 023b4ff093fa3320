#pragma once

#include <gdi/surface.h>

#include <QImage>

#include <memory>

namespace runtime {

// A picture object: an immutable surface shared by everything that holds it. A null picture has
// no surface; setting a picture box's Picture to it clears the picture.
class Picture {
public:
    Picture() = default;
    explicit Picture(gdi::Surface surface)
        : m_surface(std::make_shared<const gdi::Surface>(std::move(surface)))
    {
    }

    bool isNull() const { return !m_surface; }
    int width() const { return m_surface ? m_surface->width() : 0; }
    int height() const { return m_surface ? m_surface->height() : 0; }
    // Null for a null picture.
    const gdi::Surface* surface() const { return m_surface.get(); }

    // A QImage that shares the picture's pixels; valid while this picture lives.
    QImage image() const;

private:
    std::shared_ptr<const gdi::Surface> m_surface;
};

// Surfaces and QImage share the layout of QImage::Format_RGB32.
QImage imageOf(const gdi::Surface& surface);
// Copies an image into a new surface. Null images give an empty surface.
gdi::Surface surfaceFromImage(const QImage& image);

} // namespace runtime
