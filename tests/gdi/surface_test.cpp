#include <gdi/surface.h>

#include <gtest/gtest.h>

#include <cstdint>

using gdi::Surface;

namespace {

// Qt shows a surface without copying it and the vector kernels load whole rows, so every row
// must start on a 64-byte boundary, whatever the width.
TEST(Surface, RowsAreAlignedAndFilled)
{
    for (int width : {1, 3, 16, 17, 300}) {
        Surface surface(width, 3, 0xFF123456u);
        ASSERT_EQ(surface.width(), width);
        ASSERT_GE(surface.stride(), std::size_t(width));
        for (int y = 0; y < surface.height(); ++y) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(surface.scanline(y)) % 64, 0u);
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(surface.pixel(x, y), 0xFF123456u);
            }
        }
    }
}

TEST(Surface, InvalidSizesGiveEmptySurface)
{
    for (auto [w, h] : {std::pair{-1, 4}, {4, -1}, {Surface::kMaxSide + 1, 1}, {0, 0}}) {
        const Surface surface(w, h);
        EXPECT_TRUE(surface.isEmpty()) << w << " x " << h;
        EXPECT_EQ(surface.bits(), nullptr) << w << " x " << h;
    }
}

// A copy owns its pixels; equality looks at the visible pixels only, not at the padding.
TEST(Surface, CopyIsIndependentAndEqual)
{
    Surface original(5, 2, 0xFF000001u);
    original.setPixel(4, 1, 0xFFABCDEFu);
    Surface copy = original;
    EXPECT_EQ(copy, original);
    EXPECT_NE(copy.bits(), original.bits());
    copy.setPixel(0, 0, 0xFF000002u);
    EXPECT_FALSE(copy == original);
    EXPECT_EQ(original.pixel(0, 0), 0xFF000001u);
    EXPECT_FALSE(Surface(5, 2) == Surface(2, 5));
}

} // namespace
