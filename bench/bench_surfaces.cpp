/*
 * Fills surfaces with a Mersenne Twister from fixed seeds, 1 for the source and 2 for the
 * destination, so every run sees the same pixels. Each size's pair is made on first request and
 * cached.
 */
#include "bench_surfaces.h"

#include <map>
#include <random>
#include <utility>

namespace bench {

namespace {

gdi::Surface randomSurface(Size size, unsigned seed)
{
    gdi::Surface surface(size.width, size.height);
    std::mt19937 random(seed);
    for (int y = 0; y < size.height; ++y) {
        gdi::Pixel* row = surface.scanline(y);
        for (int x = 0; x < size.width; ++x) {
            row[x] = gdi::kOpaque | random();
        }
    }
    return surface;
}

} // namespace

std::string sizeName(Size size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

SurfacePair& surfaces(Size size)
{
    // std::map nodes never move, so references handed out earlier stay valid as new sizes are
    // added.
    static std::map<std::pair<int, int>, SurfacePair> made;
    const auto key = std::pair{size.width, size.height};
    auto found = made.find(key);
    if (found == made.end()) {
        found =
            made.emplace(key, SurfacePair{randomSurface(size, 1), randomSurface(size, 2)}).first;
    }
    return found->second;
}

} // namespace bench
