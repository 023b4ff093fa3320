/*
 * Carries out the externally declared BitBlt call. It resolves both handles through the table set
 * by setBitBltDeviceContexts, runs gdi::bitBlt on the destination context's surface and brush, and
 * records the request in that context's lastBlit. Any failure returns 0 before lastBlit is
 * touched; success returns 1.
 */
#include "bitblt_api.h"

#include "blit.h"
#include "device_context_table.h"

namespace gdi {

namespace {

// See setBitBltDeviceContexts.
DeviceContextTable* g_bitBltContexts = nullptr;

} // namespace

void setBitBltDeviceContexts(DeviceContextTable* table)
{
    g_bitBltContexts = table;
}

} // namespace gdi

extern "C" std::int32_t BitBlt(std::int32_t hDestDC, std::int32_t x, std::int32_t y,
                               std::int32_t nWidth, std::int32_t nHeight, std::int32_t hSrcDC,
                               std::int32_t xSrc, std::int32_t ySrc, std::int32_t dwRop)
{
    if (!gdi::g_bitBltContexts) {
        return 0;
    }
    gdi::DeviceContextTable& table = *gdi::g_bitBltContexts;
    gdi::DeviceContext* destination = table.lookup(std::uint32_t(hDestDC));
    if (!destination) {
        return 0;
    }
    const gdi::Surface* source = nullptr;
    // A source handle of 0 means no source; bitBlt then refuses only operations that read one.
    if (hSrcDC != 0) {
        const gdi::DeviceContext* context = table.lookup(std::uint32_t(hSrcDC));
        if (!context) {
            return 0;
        }
        source = &context->surface;
    }
    const gdi::BlitResult result =
        gdi::bitBlt(destination->surface, destination->brush, x, y, nWidth, nHeight, source, xSrc,
                    ySrc, std::uint32_t(dwRop));
    if (!result) {
        return 0;
    }
    // The request is stored only after the blit succeeded, with the raw arguments rather than the
    // clipped rectangle, and count grows from its previous value.
    destination->lastBlit = {std::uint32_t(dwRop),           x, y, nWidth, nHeight,
                             destination->lastBlit.count + 1};
    return 1;
}
