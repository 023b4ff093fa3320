#pragma once

#include <cstdint>

namespace gdi {

class DeviceContextTable;

// The device contexts whose handles BitBlt takes. BitBlt's nine values are fixed by the program's
// external declaration and carry no table, so this is the one piece of state the engine keeps:
// the program points it at its own table while it lives and sets it back to null before the table
// goes. With none set, no handle names a context and BitBlt returns 0. Set it from the thread that
// calls BitBlt.
void setBitBltDeviceContexts(DeviceContextTable* table);

} // namespace gdi

// The entry point the program declares externally: nine 32-bit values by value, the operation
// code last. Returns non-zero on success. Returns 0 and changes nothing when the destination
// handle names no live device context, or when the source handle does and is not 0, when the
// operation reads a source and none is given, or when memory for scratch space runs out.
extern "C" std::int32_t BitBlt(std::int32_t hDestDC, std::int32_t x, std::int32_t y,
                               std::int32_t nWidth, std::int32_t nHeight, std::int32_t hSrcDC,
                               std::int32_t xSrc, std::int32_t ySrc, std::int32_t dwRop);
