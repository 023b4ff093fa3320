#pragma once

#include "brush.h"
#include "surface.h"

#include <cstdint>

namespace gdi {

// Pixel-for-pixel copy of the w x h rectangle at (sx, sy) of `source` to (x, y) of `destination`,
// combined with the brush's pattern and the destination under raster operation `code`.
// Clips to both surfaces; pixels whose source lies outside `source` are left as they were, but
// operations that ignore the source cover the whole clipped rectangle. `source` may be null for
// such operations, and may be `destination` itself, overlapping or not: the result is as if
// the source were read first. A width or height of zero or less paints nothing.
// Returns false only when the operation reads a source and none is given, or when memory for
// a row of scratch space runs out.
[[nodiscard]] bool bitBlt(Surface& destination, const Brush& brush, std::int64_t x, std::int64_t y,
                          std::int64_t w, std::int64_t h, const Surface* source, std::int64_t sx,
                          std::int64_t sy, std::uint32_t code);

// Nearest-neighbour copy of the source rectangle onto the destination rectangle, sampled at
// pixel centres: destination pixel i of a span samples source x0 + floor((i + 0.5) * ws / wd).
// A negative width or height mirrors: the rectangle then covers [x + w, x). Fractional
// coordinates round to the nearest pixel edge. Destination pixels whose sample falls outside
// the source are left as they were. Returns false when an argument is not finite, when the
// operation reads a source and none is given, or when memory for scratch space runs out.
// Coordinates are clamped to +-2^30 pixels before rounding, far outside any surface.
[[nodiscard]] bool stretchBlt(Surface& destination, const Brush& brush, double x, double y,
                              double w, double h, const Surface* source, double sx, double sy,
                              double sw, double sh, std::uint32_t code);

} // namespace gdi
