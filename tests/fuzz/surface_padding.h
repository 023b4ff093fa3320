#pragma once

#include <gdi/surface.h>

#include <cstddef>

// Rows of a surface are padded to 64 bytes. The fuzz targets fill the padding with a canary that
// no drawing produces (its top byte is clear) and check it afterwards: a write past the end of a
// row that stays inside the allocation is invisible to AddressSanitizer but not to this.
inline constexpr gdi::Pixel kCanary = 0x00C0FFEEu;

inline void fillPadding(gdi::Surface& surface)
{
    for (int y = 0; y < surface.height(); ++y) {
        gdi::Pixel* row = surface.scanline(y);
        for (std::size_t x = std::size_t(surface.width()); x < surface.stride(); ++x) {
            row[x] = kCanary;
        }
    }
}

inline bool paddingIntact(const gdi::Surface& surface)
{
    for (int y = 0; y < surface.height(); ++y) {
        const gdi::Pixel* row = surface.scanline(y);
        for (std::size_t x = std::size_t(surface.width()); x < surface.stride(); ++x) {
            if (row[x] != kCanary) {
                return false;
            }
        }
    }
    return true;
}

// Fills the pixels with opaque values that differ from pixel to pixel and from input to input.
inline void fillScrambled(gdi::Surface& surface, std::uint32_t seed)
{
    std::uint32_t state = seed * 2654435761u + 1;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            surface.setPixel(x, y, state | gdi::kOpaque);
        }
    }
    fillPadding(surface);
}
