#include "brush.h"

namespace gdi {

namespace {

// Whether the hatch of `style` draws a line at (x, y), given both coordinates modulo 8.
bool isHatchLine(FillStyle style, unsigned x, unsigned y)
{
    switch (style) {
    case FillStyle::Horizontal:
        return y == 0;
    case FillStyle::Vertical:
        return x == 0;
    case FillStyle::UpwardDiagonal:
        return x + y == 7;
    case FillStyle::DownwardDiagonal:
        return x == y;
    case FillStyle::Cross:
        return x == 0 || y == 0;
    case FillStyle::DiagonalCross:
        return x + y == 7 || x == y;
    case FillStyle::Solid:
    case FillStyle::Transparent:
        break;
    }
    return false;
}

// The position of a coordinate in its 8-pixel cell. Two's complement makes the low three bits a
// true modulo, so negative coordinates continue the tiling without a seam at 0.
unsigned cellPosition(std::uint64_t coordinate)
{
    return unsigned(coordinate & 7u);
}

Pixel patternPixel(const Brush& brush, unsigned x, unsigned y)
{
    switch (brush.style) {
    case FillStyle::Solid:
        return brush.color;
    case FillStyle::Transparent:
        return 0;
    default:
        return isHatchLine(brush.style, x, y) ? brush.color : brush.background;
    }
}

} // namespace

Pixel Brush::at(std::int64_t x, std::int64_t y) const
{
    return patternPixel(*this, cellPosition(std::uint64_t(x)), cellPosition(std::uint64_t(y)));
}

std::array<Pixel, 8> Brush::row(std::int64_t x, std::int64_t y) const
{
    std::array<Pixel, 8> result;
    const unsigned cellY = cellPosition(std::uint64_t(y));
    for (unsigned k = 0; k < 8; ++k) {
        // Unsigned arithmetic wraps where x + k would overflow, and wrapping keeps the modulo.
        result[k] = patternPixel(*this, cellPosition(std::uint64_t(x) + k), cellY);
    }
    return result;
}

} // namespace gdi
