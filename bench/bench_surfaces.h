#pragma once

// The surfaces every benchmark works on, made once per size and shared by the engine and its
// peers, so that all of them touch the same memory.

#include <gdi/surface.h>

#include <string>

namespace bench {

struct Size {
    int width;
    int height;
};

inline constexpr Size kFullHd4k{3840, 2160};
inline constexpr Size kSmall{300, 249};
inline constexpr Size kStretchSource{200, 208};

std::string sizeName(Size size);

// A pair of surfaces of random opaque pixels: the source, and the destination the operations
// combine in place.
struct SurfacePair {
    gdi::Surface source;
    gdi::Surface destination;
};
SurfacePair& surfaces(Size size);

void registerQtPeers();
void registerPixmanPeers();

} // namespace bench
