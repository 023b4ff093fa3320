#pragma once

#include <cstdint>

namespace gdi {

// A pixel is 0xFFRRGGBB, the memory layout of QImage::Format_RGB32. Raster operations act on the
// colour bits only; every pixel the engine writes has its top byte set.
using Pixel = std::uint32_t;

inline constexpr Pixel kOpaque = 0xFF000000u;

constexpr Pixel rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return kOpaque | (Pixel(r) << 16) | (Pixel(g) << 8) | Pixel(b);
}

} // namespace gdi
