// How decoded images become engine surfaces.

#include <runtime/pictures/picture_conversion.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace runtime {

namespace {

// Bands of rows converted at once by convertInto: about this many bytes of pixels each.
constexpr qsizetype kBandBytes = 256 * 1024;

bool anyTransparent(const gdi::Surface& surface)
{
    for (int y = 0; y < surface.height(); ++y) {
        const gdi::Pixel* row = surface.scanline(y);
        if (std::any_of(row, row + surface.width(),
                        [](gdi::Pixel p) { return (p & gdi::kOpaque) != gdi::kOpaque; })) {
            return true;
        }
    }
    return false;
}

Picture::Transparency transparencyOf(const gdi::Surface& surface)
{
    return anyTransparent(surface) ? Picture::Transparency::Alpha : Picture::Transparency::None;
}

// Rows of 8-bit pixels at the start of each row of the surface become 32-bit pixels in place.
// Each row is widened from its end, so a byte is read before the pixel written over it.
template <class Lookup> void widenInPlace(gdi::Surface& surface, Lookup lookup)
{
    for (int y = 0; y < surface.height(); ++y) {
        gdi::Pixel* row = surface.scanline(y);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(row);
        for (int x = surface.width() - 1; x >= 0; --x) {
            const std::uint8_t value = bytes[x];
            row[x] = lookup(value);
        }
    }
}

} // namespace

bool decodesInPlace(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_Grayscale8:
    case QImage::Format_Indexed8:
        return true;
    default:
        return false;
    }
}

QImage imageOver(gdi::Surface& surface, QImage::Format format)
{
    return QImage(reinterpret_cast<uchar*>(surface.bits()), surface.width(), surface.height(),
                  qsizetype(surface.bytesPerLine()), format);
}

Picture::Transparency convertInPlace(gdi::Surface& surface, const QImage& decoded)
{
    switch (decoded.format()) {
    case QImage::Format_Grayscale8:
        widenInPlace(surface, [](std::uint8_t grey) { return gdi::rgb(grey, grey, grey); });
        return Picture::Transparency::None;
    case QImage::Format_Indexed8: {
        // Colours beyond the table show black, as QImage shows them.
        std::array<gdi::Pixel, 256> table;
        table.fill(gdi::kOpaque);
        const QList<QRgb> colours = decoded.colorTable();
        std::copy_n(colours.begin(), std::min<qsizetype>(colours.size(), 256), table.begin());
        widenInPlace(surface, [&table](std::uint8_t index) { return table[index]; });
        return transparencyOf(surface);
    }
    case QImage::Format_ARGB32:
        return transparencyOf(surface);
    default:
        // RGB32: the top byte is unused, and some decoders leave it other than 0xFF; the engine
        // relies on it.
        for (int y = 0; y < surface.height(); ++y) {
            gdi::Pixel* row = surface.scanline(y);
            std::for_each(row, row + surface.width(), [](gdi::Pixel& p) { p |= gdi::kOpaque; });
        }
        return Picture::Transparency::None;
    }
}

std::optional<Picture::Transparency> convertInto(gdi::Surface& surface, const QImage& image)
{
    const int width = std::min(surface.width(), image.width());
    const int height = std::min(surface.height(), image.height());
    const int bandRows =
        int(std::clamp<qsizetype>(kBandBytes / (qsizetype(width) * 4 + 1), 1, std::max(height, 1)));
    for (int top = 0; top < height; top += bandRows) {
        const int rows = std::min(bandRows, height - top);
        const QImage band = image.copy(0, top, width, rows).convertToFormat(QImage::Format_ARGB32);
        if (band.isNull()) {
            return std::nullopt;
        }
        for (int y = 0; y < rows; ++y) {
            std::memcpy(surface.scanline(top + y), band.constScanLine(y),
                        std::size_t(width) * sizeof(gdi::Pixel));
        }
    }
    return transparencyOf(surface);
}

bool transform(gdi::Surface& surface, QImageIOHandler::Transformations transformation)
{
    const int width = surface.width();
    const int height = surface.height();
    // The second surface comes first: without it nothing may change.
    std::optional<gdi::Surface> turned;
    if (transformation & QImageIOHandler::TransformationRotate90) {
        turned = gdi::Surface::create(height, width);
        if (!turned) {
            return false;
        }
    }
    if (transformation & QImageIOHandler::TransformationMirror) {
        for (int y = 0; y < height; ++y) {
            std::reverse(surface.scanline(y), surface.scanline(y) + width);
        }
    }
    if (transformation & QImageIOHandler::TransformationFlip) {
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
            std::swap_ranges(surface.scanline(top), surface.scanline(top) + width,
                             surface.scanline(bottom));
        }
    }
    if (turned) {
        // Clockwise: pixel (x, y) goes to (height - 1 - y, x). Square tiles keep both the rows
        // read and the rows written in the caches.
        constexpr int kTile = 64;
        for (int top = 0; top < height; top += kTile) {
            for (int left = 0; left < width; left += kTile) {
                const int bottom = std::min(top + kTile, height);
                const int right = std::min(left + kTile, width);
                for (int x = left; x < right; ++x) {
                    gdi::Pixel* row = turned->scanline(x);
                    for (int y = top; y < bottom; ++y) {
                        row[height - 1 - y] = surface.scanline(y)[x];
                    }
                }
            }
        }
        surface = std::move(*turned);
    }
    return true;
}

} // namespace runtime
