#include <gdi/blit.h>
#include <gdi/raster_op.h>

#include <gtest/gtest.h>

#include <functional>

using gdi::Pixel;

namespace {

struct NamedOperation {
    const char* name;
    std::uint32_t code;
    std::uint32_t published;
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

// The operations the program names, by their published codes and their results in words.
TEST(NamedOperations, CodesAndResults)
{
    using namespace gdi::rop;
    const NamedOperation operations[] = {
        {"DSTINVERT", DSTINVERT, 0x00550009, [](Pixel, Pixel, Pixel d) { return ~d; }},
        {"MERGECOPY", MERGECOPY, 0x00C000CA, [](Pixel p, Pixel s, Pixel) { return p & s; }},
        {"MERGEPAINT", MERGEPAINT, 0x00BB0226, [](Pixel, Pixel s, Pixel d) { return ~s | d; }},
        {"NOTSRCERASE", NOTSRCERASE, 0x001100A6, [](Pixel, Pixel s, Pixel d) { return ~(s | d); }},
        {"PATCOPY", PATCOPY, 0x00F00021, [](Pixel p, Pixel, Pixel) { return p; }},
        {"PATINVERT", PATINVERT, 0x005A0049, [](Pixel p, Pixel, Pixel d) { return p ^ d; }},
        {"PATPAINT", PATPAINT, 0x00FB0A09, [](Pixel p, Pixel s, Pixel d) { return p | ~s | d; }},
        {"SRCAND", SRCAND, 0x008800C6, [](Pixel, Pixel s, Pixel d) { return s & d; }},
        {"SRCCOPY", SRCCOPY, 0x00CC0020, [](Pixel, Pixel s, Pixel) { return s; }},
        {"SRCERASE", SRCERASE, 0x00440328, [](Pixel, Pixel s, Pixel d) { return s & ~d; }},
        {"NOTSRCCOPY", NOTSRCCOPY, 0x00330008, [](Pixel, Pixel s, Pixel) { return ~s; }},
        {"SRCINVERT", SRCINVERT, 0x00660046, [](Pixel, Pixel s, Pixel d) { return s ^ d; }},
        {"SRCPAINT", SRCPAINT, 0x00EE0086, [](Pixel, Pixel s, Pixel d) { return s | d; }},
        {"BLACKNESS", BLACKNESS, 0x00000042, [](Pixel, Pixel, Pixel) { return Pixel(0); }},
        {"WHITENESS", WHITENESS, 0x00FF0062, [](Pixel, Pixel, Pixel) { return ~Pixel(0); }},
        // The code the program's text box starts with.
        {"&H10289", 0x00010289, 0x00010289, [](Pixel p, Pixel s, Pixel d) { return ~(d | p | s); }},
        // Only bits 16..23 count: a wrong low word or high byte changes nothing.
        {"SRCCOPY, low word 0", 0x00CC0000, 0x00CC0000, [](Pixel, Pixel s, Pixel) { return s; }},
        {"SRCINVERT, stray bits", 0xAB66FFFF, 0xAB66FFFF,
         [](Pixel, Pixel s, Pixel d) { return s ^ d; }},
        {"0", 0, 0, [](Pixel, Pixel, Pixel) { return Pixel(0); }},
        {"-1", 0xFFFFFFFF, 0xFFFFFFFF, [](Pixel, Pixel, Pixel) { return ~Pixel(0); }},
    };
    for (const NamedOperation& op : operations) {
        SCOPED_TRACE(op.name);
        EXPECT_EQ(op.code, op.published);
        EXPECT_EQ(applyToOnePixel(op.code),
                  gdi::kOpaque | op.result(kPattern, kSource, kDestination));
    }
}

} // namespace
