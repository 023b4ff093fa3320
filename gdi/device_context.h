#pragma once

#include "brush.h"
#include "surface.h"

namespace gdi {

// A device context: the surface drawing goes to and the brush that supplies the pattern, whose
// background is the colour of the surface's owner. Whoever owns it registers it with a
// DeviceContextTable to hand out a handle, and keeps it where it is until the handle is
// released.
struct DeviceContext {
    Surface surface;
    Brush brush;
};

} // namespace gdi
