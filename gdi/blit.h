#pragma once

#include "brush.h"
#include "surface.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace gdi {

// What a blit did. It converts to true when the blit was done (painting nothing counts). A blit
// that fails changes no pixel: every scratch allocation comes before the first write.
struct [[nodiscard]] BlitResult {
    enum class Status {
        Done,
        // An argument was refused: not finite, or no source for an operation that reads one.
        Refused,
        // Memory for scratch space ran out.
        OutOfMemory,
    };

    Status status = Status::Done;
    // With OutOfMemory, the size of the scratch space that could not be had, in bytes.
    std::size_t bytesWanted = 0;

    explicit operator bool() const { return status == Status::Done; }
};

// Pixel-for-pixel copy of the w x h rectangle at (sx, sy) of `source` to (x, y) of `destination`,
// combined with the brush's pattern and the destination under raster operation `code`.
// Clips to both surfaces; pixels whose source lies outside `source` are left as they were, but
// operations that ignore the source cover the whole clipped rectangle. `source` may be null for
// such operations, and may be `destination` itself, overlapping or not: the result is as if
// the source were read first. A width or height of zero or less paints nothing.
// Refused only when the operation reads a source and none is given; runs out of memory only
// for a row of scratch space, when a row is copied onto itself.
BlitResult bitBlt(Surface& destination, const Brush& brush, std::int64_t x, std::int64_t y,
                  std::int64_t w, std::int64_t h, const Surface* source, std::int64_t sx,
                  std::int64_t sy, std::uint32_t code);

// Nearest-neighbour copy of the source rectangle onto the destination rectangle, sampled at
// pixel centres: destination pixel i of a span samples source x0 + floor((i + 0.5) * ws / wd).
// A negative width or height mirrors: the rectangle then covers [x + w, x). Fractional
// coordinates round to the nearest pixel edge. Destination pixels whose sample falls outside
// the source are left as they were; with `outside` given, such a sample reads as that colour
// instead, so the whole rectangle is painted as if the source lay on a plane of it. Refused when
// an argument is not finite or when the operation reads a source and none is given. Scratch
// space: a row index per destination column and row, two rows of pixels, two rows two pixels
// longer than the source's when samples fall outside it, and a copy of the whole surface when it
// is its own source. Coordinates are clamped to +-2^30 pixels before rounding, far outside any
// surface.
BlitResult stretchBlt(Surface& destination, const Brush& brush, double x, double y, double w,
                      double h, const Surface* source, double sx, double sy, double sw, double sh,
                      std::uint32_t code, std::optional<Pixel> outside = std::nullopt);

} // namespace gdi
