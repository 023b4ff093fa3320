#pragma once

#include "brush.h"
#include "surface.h"

#include <cstdint>

namespace gdi {

// A device context: the surface drawing goes to and the brush that supplies the pattern, whose
// background is the colour of the surface's owner. Whoever owns it registers it with a
// DeviceContextTable to hand out a handle, and keeps it where it is until the handle is
// released.
struct DeviceContext {
    // The last BitBlt into the surface through the context's handle, as it was asked for, so
    // that the owner can tell what was drawn there. `count` grows by one with each.
    struct Blit {
        std::uint32_t rop = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::uint64_t count = 0;
    };

    Surface surface;
    Brush brush;
    Blit lastBlit;
};

} // namespace gdi
