#include "pictures.h"

#include <gdi/blit.h>
#include <gdi/raster_op.h>
#include <support/raster_oracle.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using gdi::Surface;
using pictures::Rows;

namespace {

struct StretchCase {
    const char* name;
    double x, y, w, h, sx, sy, sw, sh;
    Rows expected;
};

void checkStretch(const Rows& source, const Rows& destination, const StretchCase& c)
{
    const Surface from = pictures::surface(source);
    Surface to = pictures::surface(destination);
    EXPECT_TRUE(gdi::stretchBlt(to, {}, c.x, c.y, c.w, c.h, &from, c.sx, c.sy, c.sw, c.sh,
                                gdi::rop::SRCCOPY))
        << c.name;
    EXPECT_EQ(pictures::rows(to), c.expected) << c.name;
}

const Rows kSource = {"abc", "def"};
const Rows kBlank3x2 = {"...", "..."};

// A negative destination size mirrors, the rectangle lying left of or above its edge; so does a
// negative source size, and both together cancel.
TEST(StretchBlt, Mirrors)
{
    const StretchCase cases[] = {
        {"plain", 0, 0, 3, 2, 0, 0, 3, 2, {"abc", "def"}},
        {"horizontal", 3, 0, -3, 2, 0, 0, 3, 2, {"cba", "fed"}},
        {"vertical", 0, 2, 3, -2, 0, 0, 3, 2, {"def", "abc"}},
        {"both", 3, 2, -3, -2, 0, 0, 3, 2, {"fed", "cba"}},
        {"source horizontal", 0, 0, 3, 2, 3, 0, -3, 2, {"cba", "fed"}},
        {"source vertical", 0, 0, 3, 2, 0, 2, 3, -2, {"def", "abc"}},
        {"mirrors cancel", 3, 0, -3, 2, 3, 0, -3, 2, {"abc", "def"}},
        {"mirrored, clipped left", 2, 0, -3, 1, 0, 0, 3, 1, {"ba.", "..."}},
    };
    for (const StretchCase& c : cases) {
        checkStretch(kSource, kBlank3x2, c);
    }
}

// Sampling at pixel centres: destination pixel i takes source floor((i + 0.5) * m / n).
TEST(StretchBlt, SamplesAtPixelCentres)
{
    const Rows blank = {"......", "......", "......", "......"};
    const StretchCase cases[] = {
        {"doubled", 0, 0, 6, 4, 0, 0, 3, 2, {"aabbcc", "aabbcc", "eeffgg", "eeffgg"}},
        {"3 to 5", 0, 0, 5, 1, 0, 0, 3, 1, {"aabcc.", "......", "......", "......"}},
        {"halved", 0, 0, 2, 1, 0, 0, 4, 2, {"fh....", "......", "......", "......"}},
        {"4 to 3", 0, 0, 3, 1, 0, 0, 4, 1, {"acd...", "......", "......", "......"}},
    };
    const Rows source = {"abcd", "efgh"};
    for (const StretchCase& c : cases) {
        checkStretch(source, blank, c);
    }
}

// Each edge rounds to the nearest pixel on its own: x = 0.4, w = 2.2 covers pixels 0..2 even
// though w alone would round to 2. A half rounds up, decided on the fraction: the largest double
// below a half, 0.49999999999999994, plus 0.5 is exactly 1 in doubles, so rounding by
// floor(value + 0.5) moves such an edge a whole pixel (one fuzz input once found that).
TEST(StretchBlt, FractionalEdgesRoundToNearestPixel)
{
    const Rows blank = {"....", "...."};
    const StretchCase cases[] = {
        {"widened by rounding", 0.4, 0, 2.2, 1, 0, 0, 3, 1, {"abc.", "...."}},
        {"narrowed by rounding", 0.6, 0, 1.8, 1, 0, 0, 2, 1, {".b..", "...."}},
        {"fractional source", 0, 0.2, 4, 1.1, 0.7, 0, 2.0, 1.3, {"bbcc", "...."}},
        {"negative coordinates", -0.7, -0.2, 2.4, 1.4, 0, 0, 3, 1, {"bc..", "...."}},
        {"thinner than half a pixel", 1.1, 0, 0.3, 2, 0, 0, 3, 2, blank},
        {"halves round up", 0.5, -0.5, 1, 2, 0, 0, 3, 2, {".b..", ".e.."}},
        // Covers [0, 2); floor(x + 0.5) would make it [1, 2), showing "b" alone.
        {"edge just below a half", 0.49999999999999994, 0, 1, 1, 0, 0, 3, 1, {"ac..", "...."}},
        // Samples [0, 3) of the source; floor(sx + 0.5) would sample [1, 3), showing "bc".
        {"source edge just below a half",
         0,
         0,
         2,
         1,
         0.49999999999999994,
         0,
         2,
         1,
         {"ac..", "...."}},
    };
    for (const StretchCase& c : cases) {
        checkStretch(kSource, blank, c);
    }
}

// Destination pixels whose sample lies outside the source keep what they had.
TEST(StretchBlt, OutOfSourceSamplesLeavePixels)
{
    const Rows blank = {"....", "....", "...."};
    const StretchCase cases[] = {
        {"left of source", 0, 0, 4, 1, -1, 0, 4, 1, {".abc", "....", "...."}},
        {"right of source", 0, 0, 4, 1, 1, 0, 4, 1, {"bc..", "....", "...."}},
        {"above and below", 0, 0, 1, 3, 0, -1, 1, 3, {"....", "a...", "d..."}},
        {"zero source width", 0, 0, 4, 2, 0, 0, 0, 2, blank},
        {"zero destination height", 0, 0, 4, 0, 0, 0, 3, 2, blank},
    };
    for (const StretchCase& c : cases) {
        checkStretch(kSource, blank, c);
    }
}

// With an outside colour, samples outside the source read that colour: the whole rectangle is
// painted, as if the source lay on a plane of it, mirrored or not, and combined with the
// destination like any source pixel.
TEST(StretchBlt, OutsideColourPaintsOutOfSourceSamples)
{
    struct Case {
        const char* name;
        double x, y, w, h, sx, sy, sw, sh;
        std::uint32_t code;
        Rows expected;
    };
    const Rows before = {"....", "....", "..##"};
    const Case cases[] = {
        {"left of source", 0, 0, 4, 1, -1, 0, 4, 1, gdi::rop::SRCCOPY, {"oabc", "....", "..##"}},
        {"right and below", 0, 0, 4, 3, 0, 0, 4, 3, gdi::rop::SRCCOPY, {"abco", "defo", "oooo"}},
        {"mirrored left to right",
         4,
         0,
         -4,
         3,
         0,
         0,
         4,
         3,
         gdi::rop::SRCCOPY,
         {"ocba", "ofed", "oooo"}},
        {"mirrored top to bottom",
         0,
         3,
         4,
         -3,
         0,
         0,
         4,
         3,
         gdi::rop::SRCCOPY,
         {"oooo", "defo", "abco"}},
        {"above, stretched", 0, 0, 2, 3, 0, -1, 1, 3, gdi::rop::SRCCOPY, {"oo..", "aa..", "dd##"}},
        {"source far away", 0, 0, 2, 1, 10, 10, 2, 1, gdi::rop::SRCCOPY, {"oo..", "....", "..##"}},
        // "#" is white: S XOR D inverts the outside colour where the destination is white.
        {"combined with the destination",
         2,
         2,
         2,
         1,
         3,
         0,
         2,
         1,
         gdi::rop::SRCINVERT,
         {"....", "....", "..??"}},
        // Inside the source nothing changes.
        {"inside", 1, 0, 2, 2, 1, 0, 2, 2, gdi::rop::SRCCOPY, {".bc.", ".ef.", "..##"}},
    };
    const gdi::Pixel outside = pictures::colour('o');
    const Surface from = pictures::surface(kSource);
    for (const Case& c : cases) {
        Surface to = pictures::surface(before);
        EXPECT_TRUE(gdi::stretchBlt(to, {}, c.x, c.y, c.w, c.h, &from, c.sx, c.sy, c.sw, c.sh,
                                    c.code, outside))
            << c.name;
        EXPECT_EQ(pictures::rows(to), c.expected) << c.name;
        if (c.code == gdi::rop::SRCINVERT) {
            EXPECT_EQ(to.pixel(2, 2), outside ^ 0xFFFFFFu) << c.name;
            EXPECT_EQ(to.pixel(3, 2), outside ^ 0xFFFFFFu) << c.name;
        }
    }

    // An empty source is all outside.
    const Surface empty;
    Surface to = pictures::surface(kBlank3x2);
    EXPECT_TRUE(
        gdi::stretchBlt(to, {}, 0, 0, 3, 2, &empty, 0, 0, 3, 2, gdi::rop::SRCCOPY, outside));
    EXPECT_EQ(pictures::rows(to), (Rows{"ooo", "ooo"}));
}

// The outside colour at scale, where the gathering kernels take eight samples at a time: a
// source rectangle reaching past every edge, stretched and shrunk, plain and mirrored.
TEST(StretchBlt, OutsideColourAtScale)
{
    struct Case {
        int sourceWidth, sourceHeight, width, height;
    };
    const Case cases[] = {{37, 5, 301, 7}, {200, 208, 37, 29}};
    const gdi::Pixel outside = 0xFF123456u;
    std::mt19937 random(11);
    for (const Case& c : cases) {
        Surface source(c.sourceWidth, c.sourceHeight);
        for (int y = 0; y < c.sourceHeight; ++y) {
            for (int x = 0; x < c.sourceWidth; ++x) {
                source.setPixel(x, y, random() | gdi::kOpaque);
            }
        }
        // Three pixels before the source and three after it, on both axes.
        const int sx = -3;
        const int sy = -3;
        const int sw = c.sourceWidth + 6;
        const int sh = c.sourceHeight + 6;
        for (bool mirrored : {false, true}) {
            const double x = mirrored ? c.width : 0;
            const double w = mirrored ? -c.width : c.width;
            Surface destination(c.width, c.height);
            ASSERT_TRUE(gdi::stretchBlt(destination, {}, x, 0, w, c.height, &source, sx, sy, sw, sh,
                                        gdi::rop::SRCCOPY, outside));
            const oracle::Stretch stretch(x, 0, w, c.height, sx, sy, sw, sh);
            for (int row = 0; row < c.height; ++row) {
                for (int column = 0; column < c.width; ++column) {
                    const auto sample = stretch.sample(column, row);
                    ASSERT_TRUE(sample);
                    const bool inside = source.contains(sample->x, sample->y);
                    ASSERT_EQ(destination.pixel(column, row),
                              inside ? source.pixel(int(sample->x), int(sample->y)) : outside)
                        << "at " << column << ", " << row << " of " << c.width << " x " << c.height
                        << (mirrored ? ", mirrored" : "");
                }
            }
        }
    }
}

// Values no caller should pass: not finite ones are refused with nothing painted; huge ones are
// clamped far outside the surfaces without overflow.
TEST(StretchBlt, NonFiniteAndHugeArguments)
{
    const Surface source = pictures::surface(kSource);
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    for (int argument = 0; argument < 8; ++argument) {
        for (double bad : {kNan, kInf, -kInf}) {
            double a[8] = {0, 0, 3, 2, 0, 0, 3, 2};
            a[argument] = bad;
            Surface destination = pictures::surface(kBlank3x2);
            EXPECT_FALSE(gdi::stretchBlt(destination, {}, a[0], a[1], a[2], a[3], &source, a[4],
                                         a[5], a[6], a[7], gdi::rop::SRCCOPY))
                << "argument " << argument << " = " << bad;
            EXPECT_EQ(pictures::rows(destination), kBlank3x2);
        }
    }

    const StretchCase cases[] = {
        // The visible pixels of a huge rectangle centred on the surface sample the middle.
        {"huge centred", -1e30, -1e30, 2e30, 2e30, 0, 0, 3, 2, {"eee", "eee"}},
        {"huge width from 0", 0, 0, 1e30, 1e30, 0, 0, 3, 2, {"aaa", "aaa"}},
        {"far right", 1e30, 0, 3, 2, 0, 0, 3, 2, kBlank3x2},
        {"far left", -1e30, 0, 3, 2, 0, 0, 3, 2, kBlank3x2},
        {"huge negative width", 1e30, 0, -1e30, 2, 0, 0, 3, 2, {"ccc", "fff"}},
        {"huge source", 0, 0, 3, 2, -1e30, -1e30, 2e30, 2e30, kBlank3x2},
        {"source far away", 0, 0, 3, 2, 1e30, 1e30, 3, 2, kBlank3x2},
        {"largest doubles", 1.7e308, 1.7e308, 1.7e308, 1.7e308, 0, 0, 3, 2, kBlank3x2},
        {"smallest doubles", -1.7e308, 0, -1.7e308, 2, -1.7e308, 0, 1.7e308, 2, kBlank3x2},
    };
    for (const StretchCase& c : cases) {
        checkStretch({"abc", "def", "ghi"}, kBlank3x2, c);
    }
}

// Copying onto its own surface samples the picture as it was, even where rows it reads later
// are written first.
TEST(StretchBlt, WithinOneSurfaceReadsSourceFirst)
{
    Surface surface = pictures::surface({"ab..", "cd..", "....", "...."});
    EXPECT_TRUE(gdi::stretchBlt(surface, {}, 0, 0, 4, 4, &surface, 0, 0, 2, 2, gdi::rop::SRCCOPY));
    EXPECT_EQ(pictures::rows(surface), (Rows{"aabb", "aabb", "ccdd", "ccdd"}));
}

// Enlarged rows that repeat a source row are copies of the row above only while nothing else
// changes: here the hatch's rows differ, and P and S decides every pixel.
TEST(StretchBlt, RepeatedRowsFollowThePattern)
{
    const gdi::Brush brush{gdi::FillStyle::Horizontal, pictures::colour('X'),
                           pictures::colour('o')};
    const Surface white = pictures::surface({"#"});
    Surface destination =
        pictures::surface({"---", "---", "---", "---", "---", "---", "---", "---", "---", "---"});
    EXPECT_TRUE(
        gdi::stretchBlt(destination, brush, 0, 1, 3, 9, &white, 0, 0, 1, 1, gdi::rop::MERGECOPY));
    EXPECT_EQ(pictures::rows(destination),
              (Rows{"---", "ooo", "ooo", "ooo", "ooo", "ooo", "ooo", "ooo", "XXX", "ooo"}));
}

// Copies at scale, checked pixel by pixel against the sampling rule: destination pixel i of n
// samples source pixel floor((i + 0.5) * m / n) of m, each counted from its rectangle's start
// edge. The largest is too large for the caches; the others shrink, or stretch by odd ratios.
TEST(StretchBlt, FollowsSamplingRuleAtScale)
{
    struct Case {
        int sourceWidth, sourceHeight, width, height;
    };
    const Case cases[] = {{200, 208, 2048, 1100}, {200, 208, 37, 29}, {37, 5, 301, 7}};
    const gdi::Brush brush{gdi::FillStyle::UpwardDiagonal, 0xFF00FF00u, 0xFFFF00FFu};
    std::mt19937 random(7);
    for (const Case& c : cases) {
        Surface source(c.sourceWidth, c.sourceHeight);
        for (int y = 0; y < c.sourceHeight; ++y) {
            for (int x = 0; x < c.sourceWidth; ++x) {
                source.setPixel(x, y, random());
            }
        }
        for (std::uint32_t code : {gdi::rop::SRCCOPY, gdi::rop::MERGECOPY}) {
            for (bool mirrored : {false, true}) {
                const double x = mirrored ? c.width : 0;
                const double y = mirrored ? c.height : 0;
                const double w = mirrored ? -c.width : c.width;
                const double h = mirrored ? -c.height : c.height;
                Surface destination(c.width, c.height, 0xFF808080u);
                ASSERT_TRUE(gdi::stretchBlt(destination, brush, x, y, w, h, &source, 0, 0,
                                            c.sourceWidth, c.sourceHeight, code));
                const oracle::Stretch stretch(x, y, w, h, 0, 0, c.sourceWidth, c.sourceHeight);
                for (int row = 0; row < c.height; ++row) {
                    for (int column = 0; column < c.width; ++column) {
                        const auto sample = stretch.sample(column, row);
                        ASSERT_TRUE(sample);
                        const gdi::Pixel pattern = oracle::pattern(int(brush.style), column, row,
                                                                   brush.color, brush.background);
                        const gdi::Pixel expected = oracle::apply(
                            code, pattern, source.pixel(int(sample->x), int(sample->y)),
                            0xFF808080u);
                        ASSERT_EQ(destination.pixel(column, row), expected)
                            << "at " << column << ", " << row << " of " << c.width << " x "
                            << c.height << (mirrored ? ", mirrored" : "") << ", code " << std::hex
                            << code;
                    }
                }
            }
        }
    }
}

// Operations that ignore the source cover the whole destination rectangle, with no source.
TEST(StretchBlt, PatternOnlyOperationNeedsNoSource)
{
    const gdi::Brush brush{gdi::FillStyle::Solid, pictures::colour('z'), 0};
    Surface destination = pictures::surface(kBlank3x2);
    EXPECT_TRUE(gdi::stretchBlt(destination, brush, 2.6, 0, -1.2, 5, nullptr, 0, 0, 0, 0,
                                gdi::rop::PATCOPY));
    EXPECT_EQ(pictures::rows(destination), (Rows{".zz", ".zz"}));
    EXPECT_FALSE(
        gdi::stretchBlt(destination, brush, 0, 0, 3, 2, nullptr, 0, 0, 3, 2, gdi::rop::SRCCOPY));
}

} // namespace
