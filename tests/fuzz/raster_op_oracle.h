#pragma once

#include <gdi/pixel.h>

#include <cstdint>

// The raster operations bit by bit, for the fuzz targets' expectations: independent of the
// engine's kernels and of its helpers that tell which operands an operation reads.
class RasterOpOracle {
public:
    explicit RasterOpOracle(std::uint32_t code) : m_index(std::uint8_t(code >> 16)) {}

    // result bit = (index >> (4p + 2s + d)) & 1, on the 24 colour bits; the top byte is set.
    gdi::Pixel apply(gdi::Pixel p, gdi::Pixel s, gdi::Pixel d) const
    {
        gdi::Pixel result = gdi::kOpaque;
        for (int bit = 0; bit < 24; ++bit) {
            const unsigned pb = (p >> bit) & 1;
            const unsigned sb = (s >> bit) & 1;
            const unsigned db = (d >> bit) & 1;
            result |= gdi::Pixel((m_index >> (4 * pb + 2 * sb + db)) & 1) << bit;
        }
        return result;
    }

    // Whether some pattern and destination bits give a different result for the two source bits.
    bool readsSource() const
    {
        for (unsigned p = 0; p < 2; ++p) {
            for (unsigned d = 0; d < 2; ++d) {
                if (bitOf(p, 0, d) != bitOf(p, 1, d)) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    unsigned bitOf(unsigned p, unsigned s, unsigned d) const
    {
        return (m_index >> (4 * p + 2 * s + d)) & 1;
    }

    std::uint8_t m_index;
};
