#include "pictures.h"

#include <gdi/blit.h>
#include <gdi/brush.h>
#include <gdi/raster_op.h>
#include <support/raster_oracle.h>

#include <gtest/gtest.h>

#include <limits>

using gdi::Brush;
using gdi::FillStyle;
using gdi::Pixel;

namespace {

constexpr Pixel kLine = 0xFF102030u;
constexpr Pixel kGap = 0xFFE0D0C0u;

struct Hatch {
    FillStyle style;
    const char* cell[8]; // 'X' is a line pixel, '.' a gap, at (x % 8, y % 8)
};

const Hatch kHatches[] = {
    {FillStyle::Horizontal,
     {"XXXXXXXX", "........", "........", "........", "........", "........", "........",
      "........"}},
    {FillStyle::Vertical,
     {"X.......", "X.......", "X.......", "X.......", "X.......", "X.......", "X.......",
      "X......."}},
    {FillStyle::UpwardDiagonal,
     {".......X", "......X.", ".....X..", "....X...", "...X....", "..X.....", ".X......",
      "X......."}},
    {FillStyle::DownwardDiagonal,
     {"X.......", ".X......", "..X.....", "...X....", "....X...", ".....X..", "......X.",
      ".......X"}},
    {FillStyle::Cross,
     {"XXXXXXXX", "X.......", "X.......", "X.......", "X.......", "X.......", "X.......",
      "X......."}},
    {FillStyle::DiagonalCross,
     {"X......X", ".X....X.", "..X..X..", "...XX...", "...XX...", "..X..X..", ".X....X.",
      "X......X"}},
};

// Each hatch pixel by pixel over several cells on both sides of the origin, where a modulo that
// keeps the sign would mirror the cells left of and above it; and row() at every phase. The
// hatches of the shared model, which the window and fuzz tests expect, are these cells too.
TEST(Brush, HatchesTileFromSurfaceOrigin)
{
    for (const Hatch& hatch : kHatches) {
        SCOPED_TRACE(int(hatch.style));
        const Brush brush{hatch.style, kLine, kGap};
        for (std::int64_t y = -16; y < 16; ++y) {
            for (std::int64_t x = -16; x < 16; ++x) {
                const bool line = hatch.cell[(y + 16) % 8][(x + 16) % 8] == 'X';
                ASSERT_EQ(brush.at(x, y), line ? kLine : kGap) << "at " << x << ", " << y;
                ASSERT_EQ(oracle::pattern(int(hatch.style), x, y, kLine, kGap), line ? kLine : kGap)
                    << "model at " << x << ", " << y;
            }
            for (std::int64_t x = -9; x < 9; ++x) {
                const std::array<Pixel, 8> row = brush.row(x, y);
                for (std::int64_t k = 0; k < 8; ++k) {
                    ASSERT_EQ(row[std::size_t(k)], brush.at(x + k, y)) << "row " << x << ", " << y;
                }
            }
        }
    }
}

TEST(Brush, SolidAndTransparentIgnorePosition)
{
    const Brush solid{FillStyle::Solid, kLine, kGap};
    const Brush transparent{FillStyle::Transparent, kLine, kGap};
    for (std::int64_t v : {std::int64_t(-9), std::int64_t(0), std::int64_t(3), std::int64_t(8)}) {
        EXPECT_EQ(solid.at(v, -v), kLine);
        // Transparent means all pattern bits clear, the top byte included.
        EXPECT_EQ(transparent.at(v, -v), 0u);
        EXPECT_EQ(oracle::pattern(int(FillStyle::Solid), v, -v, kLine, kGap), kLine);
        EXPECT_EQ(oracle::pattern(int(FillStyle::Transparent), v, -v, kLine, kGap), 0u);
    }
}

// The extremes of 64-bit coordinates stay on the tiling: INT64_MIN is a multiple of 8, and a
// row that runs past INT64_MAX continues the cell as the true coordinate would.
TEST(Brush, ExtremeCoordinatesKeepTheTiling)
{
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const Brush brush{FillStyle::DownwardDiagonal, kLine, kGap};
    EXPECT_EQ(brush.at(kMin, kMin), kLine);
    EXPECT_EQ(brush.at(kMax, kMax), kLine);
    EXPECT_EQ(brush.at(kMax, kMin), kGap);
    const std::array<Pixel, 8> row = brush.row(kMax - 2, 1); // columns ≡ 5, 6, 7, 0, 1, ...
    EXPECT_EQ(row, (std::array<Pixel, 8>{kGap, kGap, kGap, kGap, kLine, kGap, kGap, kGap}));
    const Brush upward{FillStyle::UpwardDiagonal, kLine, kGap};
    EXPECT_EQ(upward.at(kMax, kMin), kLine); // 7 + 0
    EXPECT_EQ(upward.at(kMin, kMin), kGap);
}

// Fill style 4 is the upward diagonal and 5 the downward one, as a person looking at the
// surface sees them (row 0 at the top): 4's lines rise from bottom-left to top-right, 5's fall
// from top-left to bottom-right.
TEST(Brush, DiagonalsRunTheirNamedWay)
{
    gdi::Surface surface = pictures::surface({
        "--------",
        "--------",
        "--------",
        "--------",
        "--------",
        "--------",
        "--------",
        "--------",
    });
    gdi::Surface upward = surface;
    ASSERT_TRUE(gdi::bitBlt(upward,
                            Brush{FillStyle(4), pictures::colour('X'), pictures::colour('o')}, 0, 0,
                            8, 8, nullptr, 0, 0, gdi::rop::PATCOPY));
    EXPECT_EQ(pictures::rows(upward), (pictures::Rows{
                                          "oooooooX",
                                          "ooooooXo",
                                          "oooooXoo",
                                          "ooooXooo",
                                          "oooXoooo",
                                          "ooXooooo",
                                          "oXoooooo",
                                          "Xooooooo",
                                      }));
    gdi::Surface downward = surface;
    ASSERT_TRUE(gdi::bitBlt(downward,
                            Brush{FillStyle(5), pictures::colour('X'), pictures::colour('o')}, 0, 0,
                            8, 8, nullptr, 0, 0, gdi::rop::PATCOPY));
    EXPECT_EQ(pictures::rows(downward), (pictures::Rows{
                                            "Xooooooo",
                                            "oXoooooo",
                                            "ooXooooo",
                                            "oooXoooo",
                                            "ooooXooo",
                                            "oooooXoo",
                                            "ooooooXo",
                                            "oooooooX",
                                        }));
}

// A pattern copied into a rectangle that starts at an odd place keeps the surface's cells: the
// upward diagonal passes through (6, 1) and (3, 4), where x + y is 7, not through the
// rectangle's corner (3, 1).
TEST(Brush, PatternAlignsToSurfaceNotRectangle)
{
    gdi::Surface surface = pictures::surface({
        "-----------",
        "-----------",
        "-----------",
        "-----------",
        "-----------",
        "-----------",
    });
    const Brush brush{FillStyle::UpwardDiagonal, pictures::colour('X'), pictures::colour('o')};
    ASSERT_TRUE(gdi::bitBlt(surface, brush, 3, 1, 7, 4, nullptr, 0, 0, gdi::rop::PATCOPY));
    EXPECT_EQ(pictures::rows(surface), (pictures::Rows{
                                           "-----------",
                                           "---oooXooo-",
                                           "---ooXoooo-",
                                           "---oXooooo-",
                                           "---Xoooooo-",
                                           "-----------",
                                       }));
}

} // namespace
