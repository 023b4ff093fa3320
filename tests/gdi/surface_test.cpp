#include <gdi/surface.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

using gdi::Pixel;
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

// A moved-from surface is empty, not a size without pixels: comparing, filling, copying and
// drawing into it stay safe. The pixels move, whether by construction or by assignment over a
// surface that had pixels of its own.
TEST(Surface, MovedFromIsEmpty)
{
    const auto expectEmpty = [](const Surface& surface) {
        EXPECT_EQ(surface.width(), 0);
        EXPECT_EQ(surface.height(), 0);
        EXPECT_EQ(surface.stride(), 0u);
        EXPECT_EQ(surface.bits(), nullptr);
        EXPECT_TRUE(surface == Surface());
        EXPECT_TRUE(Surface(surface).isEmpty());
    };
    const auto expectMoved = [](const Surface& surface, const Pixel* bits) {
        EXPECT_EQ(surface.bits(), bits);
        EXPECT_EQ(surface.width(), 5);
        EXPECT_EQ(surface.height(), 2);
        EXPECT_EQ(surface.pixel(4, 1), 0xFFABCDEFu);
    };

    Surface original(5, 2, 0xFF000001u);
    original.setPixel(4, 1, 0xFFABCDEFu);
    const Pixel* bits = original.bits();

    Surface constructed(std::move(original));
    expectMoved(constructed, bits);
    expectEmpty(original);
    EXPECT_FALSE(original == constructed);
    original.fill(0xFF000002u);
    expectEmpty(original);

    Surface assigned(3, 3);
    assigned = std::move(constructed);
    expectMoved(assigned, bits);
    expectEmpty(constructed);
}

// Rows and pixels outside the surface are caught where assertions are on (every build but
// release), before they touch memory.
TEST(SurfaceDeathTest, AccessorsCheckTheirArguments)
{
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are off in this build";
#else
    Surface surface(5, 2);
    const Surface& constant = surface;
    EXPECT_DEATH((void)surface.scanline(2), "y < m_height");
    EXPECT_DEATH((void)constant.scanline(-1), "y >= 0");
    EXPECT_DEATH((void)surface.pixel(5, 0), "contains");
    EXPECT_DEATH((void)surface.pixel(0, -1), "contains");
    EXPECT_DEATH(surface.setPixel(-1, 1, 0), "contains");
    EXPECT_DEATH(surface.setPixel(0, 2, 0), "contains");
    Surface moved = std::move(surface);
    EXPECT_DEATH((void)surface.scanline(0), "y < m_height");
#endif
}

} // namespace
