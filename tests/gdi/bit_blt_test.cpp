#include "pictures.h"

#include <gdi/bitblt_api.h>
#include <gdi/blit.h>
#include <gdi/device_context_table.h>
#include <gdi/raster_op.h>
// The program's own declaration of BitBlt, beside the engine's definition's: the compiler
// refuses the pair if the two declare different parameters or results.
#include <rop_window/gdi32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>

using gdi::Surface;
using pictures::Rows;

namespace {

const Rows kSource = {
    "abcd",
    "efgh",
    "ijkl",
    "mnop",
};

const Rows kBlank = {
    ".....",
    ".....",
    ".....",
};

struct CopyCase {
    const char* name;
    std::int64_t x, y, w, h, sx, sy;
    Rows expected;
};

// SRCCOPY of the 4 x 4 letters onto a 5 x 3 black surface, clipped at each edge of either.
TEST(BitBlt, ClipsToBothSurfaces)
{
    const CopyCase cases[] = {
        {"whole source, bottom cut", 1, 0, 4, 4, 0, 0, {".abcd", ".efgh", ".ijkl"}},
        {"destination left", -2, 1, 4, 2, 0, 0, {".....", "cd...", "gh..."}},
        {"destination right", 3, 0, 4, 1, 0, 0, {"...ab", ".....", "....."}},
        {"destination top", 0, -3, 2, 4, 0, 0, {"mn...", ".....", "....."}},
        {"destination bottom", 0, 2, 1, 9, 0, 0, {".....", ".....", "a...."}},
        {"source left", 0, 0, 3, 1, -2, 0, {"..a..", ".....", "....."}},
        {"source right", 0, 0, 5, 1, 2, 0, {"cd...", ".....", "....."}},
        {"source top", 0, 0, 1, 3, 0, -1, {".....", "a....", "e...."}},
        {"source bottom", 4, 0, 1, 3, 3, 2, {"....l", "....p", "....."}},
        {"all edges at once", -1, -1, 7, 5, -1, -1, {"abcd.", "efgh.", "ijkl."}},
        {"zero width", 0, 0, 0, 3, 0, 0, kBlank},
        {"zero height", 0, 0, 3, 0, 0, 0, kBlank},
        {"negative width", 3, 0, -2, 3, 0, 0, kBlank},
        {"negative height", 0, 3, 3, -2, 0, 0, kBlank},
        {"source entirely outside", 0, 0, 4, 3, 4, 0, kBlank},
    };
    const Surface source = pictures::surface(kSource);
    for (const CopyCase& c : cases) {
        Surface destination = pictures::surface(kBlank);
        EXPECT_TRUE(gdi::bitBlt(destination, {}, c.x, c.y, c.w, c.h, &source, c.sx, c.sy,
                                gdi::rop::SRCCOPY))
            << c.name;
        EXPECT_EQ(pictures::rows(destination), c.expected) << c.name;
    }
}

// Moves within one surface in every direction, overlapping: each result is what a copy of the
// source taken beforehand would give.
TEST(BitBlt, OverlappingCopyWithinOneSurface)
{
    const Rows letters = {"abcde", "fghij", "klmno"};
    const CopyCase cases[] = {
        {"right", 1, 0, 4, 3, 0, 0, {"aabcd", "ffghi", "kklmn"}},
        {"left", 0, 0, 4, 3, 1, 0, {"bcdee", "ghijj", "lmnoo"}},
        {"down", 0, 1, 5, 2, 0, 0, {"abcde", "abcde", "fghij"}},
        {"up", 0, 0, 5, 2, 0, 1, {"fghij", "klmno", "klmno"}},
        {"down and right", 1, 1, 4, 2, 0, 0, {"abcde", "fabcd", "kfghi"}},
        {"up and left", 0, 0, 4, 2, 1, 1, {"ghije", "lmnoj", "klmno"}},
        {"down and left", 0, 1, 4, 2, 1, 0, {"abcde", "bcdej", "ghijo"}},
        {"onto itself", 0, 0, 5, 3, 0, 0, letters},
    };
    for (const CopyCase& c : cases) {
        Surface surface = pictures::surface(letters);
        EXPECT_TRUE(
            gdi::bitBlt(surface, {}, c.x, c.y, c.w, c.h, &surface, c.sx, c.sy, gdi::rop::SRCCOPY))
            << c.name;
        EXPECT_EQ(pictures::rows(surface), c.expected) << c.name;
    }

    // Rows longer than any vector, so that a kernel reading its source in blocks cannot hide a
    // missing copy of a row that is its own source.
    const std::string row = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    const std::string right = "A" + row.substr(0, 39);
    const std::string left = row.substr(1) + "n";
    for (const auto& [shift, expected] : {std::pair{1, right}, std::pair{-1, left}}) {
        Surface surface = pictures::surface({row});
        EXPECT_TRUE(gdi::bitBlt(surface, {}, std::max(shift, 0), 0, 39, 1, &surface,
                                std::max(-shift, 0), 0, gdi::rop::SRCCOPY));
        EXPECT_EQ(pictures::rows(surface), Rows{expected}) << "shift " << shift;
    }

    // An operation that reads the destination as well, exactly in place: S xor D is black.
    Surface surface = pictures::surface(letters);
    EXPECT_TRUE(gdi::bitBlt(surface, {}, 1, 1, 3, 1, &surface, 1, 1, gdi::rop::SRCINVERT));
    EXPECT_EQ(pictures::rows(surface), (Rows{"abcde", "f...j", "klmno"}));
}

// An operation that ignores the source covers the whole clipped rectangle, with a source too
// small for it or none at all; an operation that reads a source needs one.
TEST(BitBlt, SourceOnlyWhereTheOperationReadsIt)
{
    const gdi::Brush brush{gdi::FillStyle::Solid, pictures::colour('z'), 0};
    const Surface tiny = pictures::surface({"a"});
    for (const Surface* source : {&tiny, static_cast<const Surface*>(nullptr)}) {
        Surface destination = pictures::surface(kBlank);
        EXPECT_TRUE(gdi::bitBlt(destination, brush, 3, 1, 9, 9, source, 0, 0, gdi::rop::PATCOPY));
        EXPECT_EQ(pictures::rows(destination), (Rows{".....", "...zz", "...zz"}));
    }
    Surface destination = pictures::surface(kBlank);
    EXPECT_FALSE(gdi::bitBlt(destination, brush, 0, 0, 2, 2, nullptr, 0, 0, gdi::rop::SRCCOPY));
    EXPECT_EQ(pictures::rows(destination), kBlank);
}

gdi::Surface randomSurface(int width, int height, unsigned seed)
{
    gdi::Surface surface(width, height);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            surface.setPixel(x, y, random());
        }
    }
    return surface;
}

// Operations too large for the caches take another route for their writes; the result must be
// the same as the same operation done one row at a time, start and end off the vector
// alignment, and nothing outside the rectangle touched.
TEST(BitBlt, LargeOperationsMatchRowByRow)
{
    const Surface source = randomSurface(2048, 1100, 1);
    const Surface original = randomSurface(2048, 1100, 2);
    const gdi::Brush brush{gdi::FillStyle::DiagonalCross, 0xFF0000FFu, 0xFFFFFF00u};
    for (std::uint32_t code : {gdi::rop::SRCCOPY, gdi::rop::NOTSRCCOPY, gdi::rop::MERGECOPY,
                               gdi::rop::PATCOPY, gdi::rop::SRCINVERT}) {
        Surface whole = original;
        Surface byRows = original;
        ASSERT_TRUE(gdi::bitBlt(whole, brush, 3, 1, 2041, 1098, &source, 5, 2, code));
        for (int y = 1; y < 1099; ++y) {
            ASSERT_TRUE(gdi::bitBlt(byRows, brush, 3, y, 2041, 1, &source, 5, y + 1, code));
        }
        EXPECT_TRUE(whole == byRows) << std::hex << code;
    }
}

// BitBlt through handles, as the program calls it: the fixture's table is the one BitBlt reads
// while the case runs.
class BitBltApi : public testing::Test {
protected:
    void SetUp() override
    {
        gdi::setBitBltDeviceContexts(&m_table);
        m_destinationHandle = std::int32_t(table().create(m_destinationContext));
        m_sourceHandle = std::int32_t(table().create(m_sourceContext));
    }
    void TearDown() override { gdi::setBitBltDeviceContexts(nullptr); }
    gdi::DeviceContextTable& table() { return m_table; }

    gdi::DeviceContextTable m_table;

    const gdi::Brush m_brush{gdi::FillStyle::Solid, pictures::colour('z'), 0};
    gdi::DeviceContext m_destinationContext{
        pictures::surface({"----", "----", "----", "----"}), m_brush, {}};
    gdi::DeviceContext m_sourceContext{pictures::surface(kSource), {}, {}};
    Surface& m_destination = m_destinationContext.surface;
    Surface& m_source = m_sourceContext.surface;
    std::int32_t m_destinationHandle = 0;
    std::int32_t m_sourceHandle = 0;
};

TEST_F(BitBltApi, DeadHandlesChangeNothing)
{
    const Rows untouched = pictures::rows(m_destination);
    const std::int32_t srcCopy = std::int32_t(gdi::rop::SRCCOPY);
    const std::int32_t patCopy = std::int32_t(gdi::rop::PATCOPY);

    // A released context, still held by its owner, and a new one that may take its slot: the
    // old handle must name neither.
    gdi::DeviceContext releasedContext = m_destinationContext;
    gdi::DeviceContext successorContext = m_destinationContext;
    const std::uint32_t released = table().create(releasedContext);
    ASSERT_TRUE(table().release(released));
    const std::uint32_t successor = table().create(successorContext);
    const std::int32_t dead = std::int32_t(released);

    EXPECT_EQ(BitBlt(dead, 0, 0, 4, 4, m_sourceHandle, 0, 0, srcCopy), 0);
    EXPECT_EQ(BitBlt(m_destinationHandle, 0, 0, 4, 4, dead, 0, 0, srcCopy), 0);
    EXPECT_EQ(BitBlt(m_destinationHandle, 0, 0, 4, 4, dead, 0, 0, patCopy), 0);
    EXPECT_EQ(BitBlt(0, 0, 0, 4, 4, m_sourceHandle, 0, 0, srcCopy), 0);
    EXPECT_EQ(BitBlt(m_destinationHandle, 0, 0, 4, 4, 0, 0, 0, srcCopy), 0);
    EXPECT_EQ(pictures::rows(m_destination), untouched);
    EXPECT_EQ(pictures::rows(releasedContext.surface), untouched);
    EXPECT_EQ(pictures::rows(successorContext.surface), untouched);
    EXPECT_TRUE(table().release(successor));

    // Source handle 0 is fine when the operation reads no source.
    EXPECT_NE(BitBlt(m_destinationHandle, 1, 1, 2, 2, 0, 0, 0, patCopy), 0);
    EXPECT_EQ(pictures::rows(m_destination), (Rows{"----", "-zz-", "-zz-", "----"}));
}

// Without a table, as before a program starts and after it ends, no handle names a context.
TEST_F(BitBltApi, NoTableNamesNothing)
{
    const Rows untouched = pictures::rows(m_destination);
    gdi::setBitBltDeviceContexts(nullptr);
    EXPECT_EQ(BitBlt(m_destinationHandle, 0, 0, 4, 4, m_sourceHandle, 0, 0,
                     std::int32_t(gdi::rop::SRCCOPY)),
              0);
    EXPECT_EQ(BitBlt(m_destinationHandle, 0, 0, 4, 4, 0, 0, 0, std::int32_t(gdi::rop::PATCOPY)), 0);
    EXPECT_EQ(pictures::rows(m_destination), untouched);
}

// Every argument at the ends of the 32-bit range, one at a time and in pairs whose 32-bit sums
// would overflow: nothing may overflow or touch memory outside either surface.
TEST_F(BitBltApi, Int32ExtremesInEveryArgument)
{
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::int32_t srcCopy = std::int32_t(gdi::rop::SRCCOPY);
    const Rows untouched = {"----", "----", "----", "----"};
    struct Case {
        const char* name;
        std::int32_t x, y, w, h, sx, sy, rop;
        Rows expected;
    };
    const Case cases[] = {
        {"x min", kMin, 1, 2, 2, 0, 0, srcCopy, untouched},
        {"x max", kMax, 1, 2, 2, 0, 0, srcCopy, untouched},
        {"y min", 1, kMin, 2, 2, 0, 0, srcCopy, untouched},
        {"y max", 1, kMax, 2, 2, 0, 0, srcCopy, untouched},
        {"w min", 1, 1, kMin, 2, 0, 0, srcCopy, untouched},
        {"w max", 1, 1, kMax, 2, 0, 0, srcCopy, {"----", "-abc", "-efg", "----"}},
        {"h min", 1, 1, 2, kMin, 0, 0, srcCopy, untouched},
        {"h max", 1, 1, 2, kMax, 0, 0, srcCopy, {"----", "-ab-", "-ef-", "-ij-"}},
        {"sx min", 1, 1, 2, 2, kMin, 0, srcCopy, untouched},
        {"sx max", 1, 1, 2, 2, kMax, 0, srcCopy, untouched},
        {"sy min", 1, 1, 2, 2, 0, kMin, srcCopy, untouched},
        {"sy max", 1, 1, 2, 2, 0, kMax, srcCopy, untouched},
        {"rop min is black", 1, 1, 2, 2, 0, 0, kMin, {"----", "-..-", "-..-", "----"}},
        {"rop max is white", 1, 1, 2, 2, 0, 0, kMax, {"----", "-##-", "-##-", "----"}},
        {"x and w max", kMax, kMax, kMax, kMax, 0, 0, srcCopy, untouched},
        {"x min, w max", kMin, kMin, kMax, kMax, 0, 0, srcCopy, untouched},
        {"x and sx opposite", kMin, kMin, kMax, kMax, kMax, kMax, srcCopy, untouched},
        {"sx and x opposite", kMax, kMax, 2, 2, kMin, kMin, srcCopy, untouched},
        {"w max, sx min", 0, 0, kMax, kMax, kMin, kMin, srcCopy, untouched},
        {"whole area, no source", kMin, kMin, kMax, kMax, 0, 0, kMax, untouched},
        {"everything min", kMin, kMin, kMin, kMin, kMin, kMin, kMin, untouched},
        {"everything max", kMax, kMax, kMax, kMax, kMax, kMax, kMax, untouched},
        {"whole surface from 0 under white",
         0,
         0,
         kMax,
         kMax,
         kMin,
         kMin,
         kMax,
         {"####", "####", "####", "####"}},
    };
    for (const Case& c : cases) {
        m_destination = pictures::surface(untouched);
        EXPECT_NE(
            BitBlt(m_destinationHandle, c.x, c.y, c.w, c.h, m_sourceHandle, c.sx, c.sy, c.rop), 0)
            << c.name;
        EXPECT_EQ(pictures::rows(m_destination), c.expected) << c.name;
    }
    m_destination = pictures::surface(untouched);
    for (std::int32_t handle : {kMin, kMax, -1}) {
        EXPECT_EQ(BitBlt(handle, 0, 0, 4, 4, m_sourceHandle, 0, 0, srcCopy), 0);
        EXPECT_EQ(BitBlt(m_destinationHandle, 0, 0, 4, 4, handle, 0, 0, srcCopy), 0);
    }
    EXPECT_EQ(pictures::rows(m_destination), untouched);
}

} // namespace
