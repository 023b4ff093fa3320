// The program's external BitBlt with nine arbitrary 32-bit values, over a few small surfaces
// behind live handles and over handles that name nothing any more. It must never crash or write
// outside a surface; a dead handle makes it return 0 and change nothing; a live call changes
// exactly the pixels an independent per-pixel model of the copy says, to the values it says.
//
// Input: one mode byte, then the nine values in the order of the call. Mode bits 0-1 and 2-3 say
// how the destination and source handles are made from their values: as they are, the value
// picking a live handle, the value picking a dead handle, or 0. Mode bit 4 narrows the six
// coordinates to their low byte, sign extended, so small rectangles come up often; a seed taken
// from mode bits 5-7 scrambles the surfaces' pixels.

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "surface_padding.h"

#include <gdi/bitblt_api.h>
#include <gdi/device_context_table.h>
#include <support/raster_oracle.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Device contexts whose surfaces have several shapes, none a multiple of 16 pixels wide so that
// every row has padding, behind handles of a table that BitBlt reads for the whole run. The
// contexts of released handles stay with their owner, as a window's would until it goes.
struct Fixture {
    gdi::DeviceContextTable table;
    std::vector<std::unique_ptr<gdi::DeviceContext>> contexts;
    std::vector<std::uint32_t> liveHandles;
    std::vector<std::uint32_t> deadHandles;

    gdi::DeviceContext& context(int width, int height, gdi::Brush brush)
    {
        contexts.push_back(std::make_unique<gdi::DeviceContext>(
            gdi::DeviceContext{gdi::Surface(width, height), brush, {}}));
        return *contexts.back();
    }

    Fixture()
    {
        gdi::setBitBltDeviceContexts(&table);
        const struct {
            int width;
            int height;
            gdi::Brush brush;
        } shapes[] = {
            {1, 1, {gdi::FillStyle::Solid, gdi::rgb(255, 0, 255), gdi::rgb(1, 2, 3)}},
            {7, 5, {gdi::FillStyle::UpwardDiagonal, gdi::rgb(255, 0, 255), gdi::rgb(9, 9, 9)}},
            {19, 13, {gdi::FillStyle::Transparent, gdi::kOpaque, gdi::rgb(200, 200, 200)}},
            {33, 3, {gdi::FillStyle::DiagonalCross, gdi::rgb(0, 128, 0), gdi::rgb(7, 7, 255)}},
            {0, 0, {gdi::FillStyle::Cross, gdi::rgb(1, 1, 1), gdi::rgb(2, 2, 2)}},
        };
        for (const auto& shape : shapes) {
            liveHandles.push_back(table.create(context(shape.width, shape.height, shape.brush)));
        }

        // A released context, and a released one whose slot was handed to a new context, so the
        // stale handle's slot is live again under another generation.
        const std::uint32_t released = table.create(context(7, 5, gdi::Brush{}));
        const std::uint32_t reused = table.create(context(19, 13, gdi::Brush{}));
        table.release(released);
        table.release(reused);
        liveHandles.push_back(table.create(context(33, 3, gdi::Brush{})));
        deadHandles = {released, reused};
        FUZZ_CHECK(table.lookup(released) == nullptr && table.lookup(reused) == nullptr);
    }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

std::int32_t handleFrom(unsigned kind, std::int32_t value, const Fixture& f)
{
    switch (kind & 3) {
    case 0:
        return value;
    case 1:
        return std::int32_t(f.liveHandles[std::uint32_t(value) % f.liveHandles.size()]);
    case 2:
        return std::int32_t(f.deadHandles[std::uint32_t(value) % f.deadHandles.size()]);
    default:
        return 0;
    }
}

// What the destination must look like after BitBlt, from the pictures before.
gdi::Surface expectedAfter(const gdi::Surface& destination, const gdi::Brush& brush,
                           const gdi::Surface* source, const std::array<std::int64_t, 6>& args,
                           std::uint32_t code)
{
    const auto [x, y, w, h, sx, sy] = args;
    const bool readsSource = oracle::reads(oracle::operationOf(code), oracle::Operand::Source);
    gdi::Surface expected = destination;
    for (std::int64_t py = 0; py < destination.height(); ++py) {
        for (std::int64_t px = 0; px < destination.width(); ++px) {
            if (px < x || px >= x + w || py < y || py >= y + h) {
                continue;
            }
            gdi::Pixel s = 0;
            if (readsSource) {
                const std::int64_t fromX = sx + (px - x);
                const std::int64_t fromY = sy + (py - y);
                if (!source->contains(fromX, fromY)) {
                    continue;
                }
                s = source->pixel(int(fromX), int(fromY));
            }
            const gdi::Pixel p =
                oracle::pattern(int(brush.style), px, py, brush.color, brush.background);
            expected.setPixel(int(px), int(py),
                              oracle::apply(code, p, s, destination.pixel(int(px), int(py))));
        }
    }
    return expected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fixture& f = fixture();
    FuzzInput input(data, size);
    const auto mode = input.next<std::uint8_t>();
    std::array<std::int32_t, 9> values;
    for (std::int32_t& value : values) {
        value = input.next<std::int32_t>();
    }
    values[0] = handleFrom(mode, values[0], f);
    values[5] = handleFrom(mode >> 2, values[5], f);
    if (mode & 0x10) {
        for (int i : {1, 2, 3, 4, 6, 7}) {
            values[std::size_t(i)] = std::int8_t(values[std::size_t(i)]);
        }
    }

    std::vector<gdi::Surface> before;
    for (std::size_t i = 0; i < f.contexts.size(); ++i) {
        fillScrambled(f.contexts[i]->surface, std::uint32_t(mode >> 5) * 8 + std::uint32_t(i));
        before.push_back(f.contexts[i]->surface);
    }
    const auto indexOf = [&](const gdi::DeviceContext* context) {
        for (std::size_t i = 0; i < f.contexts.size(); ++i) {
            if (f.contexts[i].get() == context) {
                return i;
            }
        }
        return f.contexts.size();
    };

    // The result the contract gives, worked out before the call from the handles alone.
    gdi::DeviceContextTable& table = f.table;
    const auto code = std::uint32_t(values[8]);
    const bool readsSource = oracle::reads(oracle::operationOf(code), oracle::Operand::Source);
    const gdi::DeviceContext* destination = table.lookup(std::uint32_t(values[0]));
    const gdi::DeviceContext* sourceContext =
        values[5] == 0 ? nullptr : table.lookup(std::uint32_t(values[5]));
    const bool sourceHandleDead = values[5] != 0 && !sourceContext;
    const gdi::Surface* source = sourceContext ? &sourceContext->surface : nullptr;
    const bool succeeds = destination && !sourceHandleDead && !(readsSource && !source);

    const std::int32_t result = BitBlt(values[0], values[1], values[2], values[3], values[4],
                                       values[5], values[6], values[7], values[8]);
    FUZZ_CHECK((result != 0) == succeeds);

    const std::size_t target = succeeds ? indexOf(destination) : f.contexts.size();
    for (std::size_t i = 0; i < f.contexts.size(); ++i) {
        const gdi::Surface& surface = f.contexts[i]->surface;
        FUZZ_CHECK(paddingIntact(surface));
        if (i != target) {
            FUZZ_CHECK(surface == before[i]);
            continue;
        }
        const gdi::Surface* sourceBefore = source ? &before[indexOf(sourceContext)] : nullptr;
        const gdi::Surface expected =
            expectedAfter(before[i], destination->brush, sourceBefore,
                          {values[1], values[2], values[3], values[4], values[6], values[7]}, code);
        FUZZ_CHECK(surface == expected);
    }
    return 0;
}
