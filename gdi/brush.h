#pragma once

#include "pixel.h"

#include <array>
#include <cstdint>

namespace gdi {

// The fill styles of a picture box, by their stored numbers.
enum class FillStyle : std::uint8_t {
    Solid = 0,
    Transparent = 1,      // The pattern is all zero bits.
    Horizontal = 2,       // y % 8 == 0
    Vertical = 3,         // x % 8 == 0
    UpwardDiagonal = 4,   // (x + y) % 8 == 7: lines rising from bottom-left to top-right
    DownwardDiagonal = 5, // x % 8 == y % 8: lines falling from top-left to bottom-right
    Cross = 6,            // Horizontal or Vertical
    DiagonalCross = 7,    // UpwardDiagonal or DownwardDiagonal
};

// The pattern operand P of raster operations. Hatches are 8 x 8 cells aligned to the origin of
// the surface the brush paints on, not to the rectangle being painted: hatch lines take `color`,
// the gaps take `background`.
struct Brush {
    FillStyle style = FillStyle::Transparent;
    Pixel color = kOpaque;      // FillColor
    Pixel background = kOpaque; // BackColor of the surface's owner

    // The pattern pixel at surface coordinates (x, y); any 64-bit coordinates, negative included.
    Pixel at(std::int64_t x, std::int64_t y) const;

    // The eight pattern pixels of row y starting at column x: row[k] is at(x + k, y). Kernels
    // index it with (i & 7), so one row serves a span of any length.
    std::array<Pixel, 8> row(std::int64_t x, std::int64_t y) const;

    bool operator==(const Brush&) const = default;
};

} // namespace gdi
