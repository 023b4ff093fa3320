// gdi::stretchBlt with arbitrary doubles (NaN, infinities, +-1e30, -0.0, denormals, values a hair
// below a half) and arbitrary small surfaces. It must never crash, overflow or write outside a
// surface, must refuse exactly the calls its contract refuses, and within coordinates of up to
// 2^20 pixels must produce exactly the picture of an independent per-pixel model of
// nearest-neighbour sampling at pixel centres, also with an outside colour for samples that fall
// outside the source.
//
// Input: destination and source width and height (a byte each, modulo 41), a flags byte (bit 0
// copies a surface onto itself, bit 1 passes no source, bits 2-4 the brush's fill style, bits 5-7
// a seed for the pixels), the 32-bit operation code (its bit 0, which the engine ignores, passes an
// outside colour), then eight coordinates x, y, w, h, sx, sy,
// sw, sh of nine bytes each: a kind byte and eight bytes. Kind % 4: 0 and 1 take the eight bytes
// as a double; 2 takes the first two as a signed count of quarter pixels; 3 picks a special value.

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "surface_padding.h"

#include <gdi/blit.h>
#include <support/raster_oracle.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace {

using Limits = std::numeric_limits<double>;

constexpr std::array kSpecialValues = {
    Limits::quiet_NaN(),
    Limits::infinity(),
    -Limits::infinity(),
    1e30,
    -1e30,
    -0.0,
    0.0,
    Limits::denorm_min(),
    -Limits::denorm_min(),
    Limits::min(),
    Limits::max(),
    Limits::lowest(),
    0.5,
    -0.5,
    0.49999999999999994,
    -0.49999999999999994,
    1.4999999999999998,
    2.5,
    -2.5,
    double(1 << 30),
    -double(1 << 30),
    double(std::int64_t(1) << 31),
    4503599627370497.0, // 2^52 + 1
    9007199254740992.0, // 2^53
    1e-300,
    1.0,
    -1.0,
};

double coordinateFrom(FuzzInput& input)
{
    const auto kind = input.next<std::uint8_t>();
    const auto bytes = input.next<std::array<std::uint8_t, 8>>();
    switch (kind % 4) {
    case 2: {
        std::int16_t quarters;
        std::memcpy(&quarters, bytes.data(), sizeof quarters);
        return quarters / 4.0;
    }
    case 3:
        return kSpecialValues[bytes[0] % kSpecialValues.size()];
    default: {
        double value;
        std::memcpy(&value, bytes.data(), sizeof value);
        return value;
    }
    }
}

// The destination after the copy, by the shared model: every pixel of the destination rectangle
// combined with its sample, where it has one inside the source or an outside colour stands in.
gdi::Surface expectedAfter(const gdi::Surface& destination, const gdi::Brush& brush,
                           const gdi::Surface* source, const std::array<double, 8>& c,
                           std::uint32_t code, std::optional<gdi::Pixel> outside)
{
    const oracle::Stretch stretch(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    const bool readsSource = oracle::reads(oracle::operationOf(code), oracle::Operand::Source);
    gdi::Surface expected = destination;
    for (int py = 0; py < destination.height(); ++py) {
        for (int px = 0; px < destination.width(); ++px) {
            if (!stretch.covers(px, py)) {
                continue;
            }
            gdi::Pixel s = 0;
            if (readsSource) {
                const std::optional<oracle::Stretch::Point> from = stretch.sample(px, py);
                if (!from) {
                    continue;
                }
                if (source->contains(from->x, from->y)) {
                    s = source->pixel(int(from->x), int(from->y));
                } else if (outside) {
                    s = *outside;
                } else {
                    continue;
                }
            }
            const gdi::Pixel p =
                oracle::pattern(int(brush.style), px, py, brush.color, brush.background);
            expected.setPixel(px, py, oracle::apply(code, p, s, destination.pixel(px, py)));
        }
    }
    return expected;
}

// Within this range the model's integer arithmetic is exact and the engine's clamping of far
// coordinates changes nothing.
bool isModelled(const std::array<double, 8>& c)
{
    constexpr double kRange = double(1 << 20);
    for (double value : {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[0] + c[2], c[1] + c[3],
                         c[4] + c[6], c[5] + c[7]}) {
        if (!(std::fabs(value) <= kRange)) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const int width = input.next<std::uint8_t>() % 41;
    const int height = input.next<std::uint8_t>() % 41;
    const int sourceWidth = input.next<std::uint8_t>() % 41;
    const int sourceHeight = input.next<std::uint8_t>() % 41;
    const auto flags = input.next<std::uint8_t>();
    const auto code = input.next<std::uint32_t>();
    std::array<double, 8> c;
    for (double& value : c) {
        value = coordinateFrom(input);
    }

    const bool ontoItself = flags & 1;
    const bool withoutSource = flags & 2;
    const gdi::Brush brush{gdi::FillStyle((flags >> 2) & 7), gdi::rgb(255, 0, 255),
                           gdi::rgb(10, 20, 30)};
    gdi::Surface destination(width, height);
    gdi::Surface sourceSurface(sourceWidth, sourceHeight);
    fillScrambled(destination, flags >> 5);
    fillScrambled(sourceSurface, (flags >> 5) + 8);
    const gdi::Surface destinationBefore = destination;
    const gdi::Surface sourceBefore = sourceSurface;
    const gdi::Surface* source = withoutSource ? nullptr
                                 : ontoItself  ? &destination
                                               : &sourceSurface;

    const bool readsSource = oracle::reads(oracle::operationOf(code), oracle::Operand::Source);
    bool finite = true;
    for (double value : c) {
        finite = finite && std::isfinite(value);
    }
    const bool succeeds = finite && !(readsSource && !source);

    const std::optional<gdi::Pixel> outside =
        code & 1 ? std::optional<gdi::Pixel>(gdi::rgb(1, 2, 3)) : std::nullopt;
    const gdi::BlitResult result = gdi::stretchBlt(destination, brush, c[0], c[1], c[2], c[3],
                                                   source, c[4], c[5], c[6], c[7], code, outside);
    // Surfaces of at most 40 x 40 pixels leave no room for running out of memory.
    FUZZ_CHECK(result.status ==
               (succeeds ? gdi::BlitResult::Status::Done : gdi::BlitResult::Status::Refused));
    FUZZ_CHECK(paddingIntact(destination));
    FUZZ_CHECK(paddingIntact(sourceSurface));
    FUZZ_CHECK(sourceSurface == sourceBefore);
    if (!succeeds) {
        FUZZ_CHECK(destination == destinationBefore);
        return 0;
    }
    if (isModelled(c)) {
        const gdi::Surface* modelSource = ontoItself ? &destinationBefore : &sourceBefore;
        FUZZ_CHECK(destination == expectedAfter(destinationBefore, brush,
                                                source ? modelSource : nullptr, c, code, outside));
        return 0;
    }
    // Far outside the model's range, only the pixels of the destination rectangle may change.
    const auto within = [](double p, double position, double size) {
        const double a = std::floor(position + 0.5);
        const double b = std::floor(position + size + 0.5);
        return p >= std::min(a, b) - 1 && p < std::max(a, b) + 1;
    };
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            if (destination.pixel(px, py) != destinationBefore.pixel(px, py)) {
                FUZZ_CHECK(within(px, c[0], c[2]) && within(py, c[1], c[3]));
            }
        }
    }
    return 0;
}
