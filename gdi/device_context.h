#pragma once

#include "brush.h"
#include "surface.h"

namespace gdi {

// What a handle names: the surface drawing goes to, and the brush that supplies the pattern.
// The owner of the surface keeps it alive while the context is registered, and updates
// `surface` when it replaces it.
struct DeviceContext {
    Surface* surface = nullptr;
    Brush brush;
};

} // namespace gdi
