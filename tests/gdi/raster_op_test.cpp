#include <gdi/blit.h>
#include <gdi/raster_op.h>
#include <support/raster_oracle.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using gdi::Pixel;

namespace {

struct NamedOperation {
    const char* name;
    // The code as published, or as the program's text box starts.
    std::uint32_t code;
    // The engine's constant of that name; none for a code that has no name.
    std::optional<std::uint32_t> constant;
    std::function<Pixel(Pixel p, Pixel s, Pixel d)> result;
};

// One pixel of each operand, chosen so that every operation gives a different colour.
constexpr Pixel kPattern = 0xFFF0F0F0u;
constexpr Pixel kSource = 0xFFCCCCCCu;
constexpr Pixel kDestination = 0xFFAAAAAAu;

Pixel applyToOnePixel(std::uint32_t code)
{
    gdi::Surface destination(1, 1, kDestination);
    const gdi::Surface source(1, 1, kSource);
    const gdi::Brush brush{gdi::FillStyle::Solid, kPattern, 0};
    EXPECT_TRUE(gdi::bitBlt(destination, brush, 0, 0, 1, 1, &source, 0, 0, code));
    return destination.pixel(0, 0);
}

// The operations the program names, by their published codes and their results in words: the
// engine's constants carry those codes, the engine computes those results, and so does the
// per-bit model every other test trusts.
TEST(NamedOperations, CodesAndResults)
{
    using namespace gdi::rop;
    const NamedOperation operations[] = {
        {"DSTINVERT", 0x00550009, DSTINVERT, [](Pixel, Pixel, Pixel d) { return ~d; }},
        {"MERGECOPY", 0x00C000CA, MERGECOPY, [](Pixel p, Pixel s, Pixel) { return p & s; }},
        {"MERGEPAINT", 0x00BB0226, MERGEPAINT, [](Pixel, Pixel s, Pixel d) { return ~s | d; }},
        {"NOTSRCERASE", 0x001100A6, NOTSRCERASE, [](Pixel, Pixel s, Pixel d) { return ~(s | d); }},
        {"PATCOPY", 0x00F00021, PATCOPY, [](Pixel p, Pixel, Pixel) { return p; }},
        {"PATINVERT", 0x005A0049, PATINVERT, [](Pixel p, Pixel, Pixel d) { return p ^ d; }},
        {"PATPAINT", 0x00FB0A09, PATPAINT, [](Pixel p, Pixel s, Pixel d) { return p | ~s | d; }},
        {"SRCAND", 0x008800C6, SRCAND, [](Pixel, Pixel s, Pixel d) { return s & d; }},
        {"SRCCOPY", 0x00CC0020, SRCCOPY, [](Pixel, Pixel s, Pixel) { return s; }},
        {"SRCERASE", 0x00440328, SRCERASE, [](Pixel, Pixel s, Pixel d) { return s & ~d; }},
        {"NOTSRCCOPY", 0x00330008, NOTSRCCOPY, [](Pixel, Pixel s, Pixel) { return ~s; }},
        {"SRCINVERT", 0x00660046, SRCINVERT, [](Pixel, Pixel s, Pixel d) { return s ^ d; }},
        {"SRCPAINT", 0x00EE0086, SRCPAINT, [](Pixel, Pixel s, Pixel d) { return s | d; }},
        {"BLACKNESS", 0x00000042, BLACKNESS, [](Pixel, Pixel, Pixel) { return Pixel(0); }},
        {"WHITENESS", 0x00FF0062, WHITENESS, [](Pixel, Pixel, Pixel) { return ~Pixel(0); }},
        // The code the program's text box starts with.
        {"&H10289", 0x00010289, std::nullopt,
         [](Pixel p, Pixel s, Pixel d) { return ~(d | p | s); }},
        // Only bits 16..23 count: a wrong low word or high byte changes nothing.
        {"SRCCOPY, low word 0", 0x00CC0000, std::nullopt, [](Pixel, Pixel s, Pixel) { return s; }},
        {"SRCINVERT, stray bits", 0xAB66FFFF, std::nullopt,
         [](Pixel, Pixel s, Pixel d) { return s ^ d; }},
        {"0", 0, std::nullopt, [](Pixel, Pixel, Pixel) { return Pixel(0); }},
        {"-1", 0xFFFFFFFF, std::nullopt, [](Pixel, Pixel, Pixel) { return ~Pixel(0); }},
    };
    for (const NamedOperation& op : operations) {
        SCOPED_TRACE(op.name);
        if (op.constant) {
            EXPECT_EQ(*op.constant, op.code);
        }
        const Pixel expected = gdi::kOpaque | op.result(kPattern, kSource, kDestination);
        EXPECT_EQ(applyToOnePixel(op.code), expected);
        EXPECT_EQ(oracle::apply(op.code, kPattern, kSource, kDestination), expected);
    }
}

} // namespace
