#pragma once

#include <cstdint>

// The program's own declaration of the system's BitBlt: nine 32-bit values by value, the
// destination first and the raster operation code last. The result (non-zero on success) is the
// caller's to read; "Copy 2" does not.
extern "C" std::int32_t BitBlt(std::int32_t hDestDC, std::int32_t x, std::int32_t y,
                               std::int32_t nWidth, std::int32_t nHeight, std::int32_t hSrcDC,
                               std::int32_t xSrc, std::int32_t ySrc, std::int32_t dwRop);
