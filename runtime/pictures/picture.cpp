// How a picture is made from an image or a surface.

#include <runtime/pictures/picture.h>

#include <runtime/pictures/picture_conversion.h>

#include <algorithm>

namespace runtime {

namespace {

// One channel of `colour` over the same channel of `background`, at opacity `alpha` (0..255).
std::uint32_t blendChannel(gdi::Pixel colour, gdi::Pixel background, std::uint32_t alpha, int shift)
{
    // Rounded to the nearest: colour channel 255 over background channel 0 at alpha 128 gives
    // (32640 + 0 + 127) / 255 = 128.
    const std::uint32_t c = (colour >> shift) & 0xFF;
    const std::uint32_t b = (background >> shift) & 0xFF;
    return (c * alpha + b * (255 - alpha) + 127) / 255;
}

gdi::Pixel over(gdi::Pixel colour, gdi::Pixel background)
{
    // The top byte is the alpha. Every result is opaque, so the engine never receives a
    // transparent pixel.
    const std::uint32_t alpha = colour >> 24;
    if (alpha == 0xFF) {
        return colour;
    }
    if (alpha == 0) {
        return background | gdi::kOpaque;
    }
    // Blends red, green and blue separately at their shifts; the colour is not premultiplied, as
    // picture.h requires.
    return gdi::kOpaque | blendChannel(colour, background, alpha, 16) << 16 |
           blendChannel(colour, background, alpha, 8) << 8 |
           blendChannel(colour, background, alpha, 0);
}

} // namespace

QImage Picture::image() const
{
    // A null picture and an empty surface both give a null image.
    if (!m_surface || m_surface->isEmpty()) {
        return QImage();
    }
    if (!hasTransparency()) {
        return imageOf(*m_surface);
    }
    // The const-pointer constructor makes this view read-only, as in imageOf, but the top byte is
    // read as alpha.
    return QImage(reinterpret_cast<const uchar*>(m_surface->bits()), m_surface->width(),
                  m_surface->height(), qsizetype(m_surface->bytesPerLine()), QImage::Format_ARGB32);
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

std::optional<Picture> pictureFromImage(const QImage& image)
{
    // A null image is not a failure: it gives a null picture, while nullopt means memory ran out.
    if (image.isNull()) {
        return Picture();
    }
    std::optional<gdi::Surface> surface = gdi::Surface::create(image.width(), image.height());
    if (!surface) {
        return std::nullopt;
    }
    const std::optional<Picture::Transparency> transparency = convertInto(*surface, image);
    if (!transparency) {
        return std::nullopt;
    }
    return Picture(std::move(*surface), *transparency);
}

void drawPicture(gdi::Surface& target, const Picture& picture, gdi::Pixel background)
{
    const gdi::Surface* source = picture.surface();
    if (!source) {
        return;
    }
    // Clipped to the smaller of the two sizes at each edge; nothing is scaled.
    const int width = std::min(target.width(), source->width());
    const int height = std::min(target.height(), source->height());
    for (int y = 0; y < height; ++y) {
        const gdi::Pixel* from = source->scanline(y);
        gdi::Pixel* to = target.scanline(y);
        if (picture.hasTransparency()) {
            std::transform(from, from + width, to,
                           [background](gdi::Pixel p) { return over(p, background); });
        } else {
            // Opaque pixels already carry 0xFF in the top byte, so they are copied unchanged.
            std::copy_n(from, width, to);
        }
    }
}

} // namespace runtime
