#include "picture.h"

#include <algorithm>

namespace runtime {

QImage Picture::image() const
{
    return m_surface ? imageOf(*m_surface) : QImage();
}

QImage imageOf(const gdi::Surface& surface)
{
    if (surface.isEmpty()) {
        return QImage();
    }
    // The const constructor makes the image read-only: a painter on it detaches a copy instead
    // of writing into the shared surface.
    return QImage(reinterpret_cast<const uchar*>(surface.bits()), surface.width(), surface.height(),
                  qsizetype(surface.bytesPerLine()), QImage::Format_RGB32);
}

gdi::Surface surfaceFromImage(const QImage& image)
{
    if (image.isNull() || !gdi::Surface::isValidSize(image.width(), image.height())) {
        return gdi::Surface();
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    gdi::Surface surface(rgb.width(), rgb.height());
    // Out of memory leaves the surface empty; so does a failed conversion.
    if (surface.isEmpty() || rgb.isNull()) {
        return gdi::Surface();
    }
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* source = reinterpret_cast<const gdi::Pixel*>(rgb.constScanLine(y));
        // The engine relies on the top byte being set; RGB32 leaves it undefined in principle.
        std::transform(source, source + rgb.width(), surface.scanline(y),
                       [](gdi::Pixel p) { return p | gdi::kOpaque; });
    }
    return surface;
}

} // namespace runtime
