// The reduction of a surface by four samples per pixel: which pixels it reads, how it averages
// them, and what it leaves alone.

#include <gdi/reduction.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

using gdi::Pixel;
using gdi::Reduction;
using gdi::Surface;

namespace {

constexpr Pixel kWhite = 0xFFFFFFFFu;

// 8 x 4 to 2 x 1: reduced pixel 0 samples columns 1 and 3, pixel 1 columns 5 and 7, both rows
// 1 and 3. Every other pixel is white and must not count.
//     x: 0 1 2 3 4 5 6 7
//  y 0:  . . . . . . . .
//  y 1:  . a . b . e . f
//  y 2:  . . . . . . . .
//  y 3:  . c . d . g . h
TEST(Reduction, MeanOfTheFourSampledPixels)
{
    Surface source(8, 4, kWhite);
    source.setPixel(1, 1, 0xFF100010u);
    source.setPixel(3, 1, 0xFF200020u);
    source.setPixel(1, 3, 0xFF300030u);
    source.setPixel(3, 3, 0xFF400040u);
    for (int x : {5, 7}) {
        for (int y : {1, 3}) {
            source.setPixel(x, y, 0xFF00FF00u);
        }
    }
    const auto reduction = Reduction::create(8, 4, 2, 1);
    ASSERT_TRUE(reduction);
    Surface reduced(2, 1, 0);
    reduction->reduce(source, reduced, 0, 0);
    EXPECT_EQ(reduced.pixel(0, 0), 0xFF280028u);
    EXPECT_EQ(reduced.pixel(1, 0), 0xFF00FF00u);
    // Reduced column 0 reads source columns 1 and 3, so only it reads the first two columns.
    EXPECT_EQ(reduction->columnsReading(2), 1);
    EXPECT_EQ(reduction->columnsReading(6), 2);
    EXPECT_EQ(reduction->rowsReading(1), 0);
    EXPECT_EQ(reduction->rowsReading(2), 1);
}

// Each channel of the result lies within one of the exact mean, and the result is opaque.
TEST(Reduction, EachChannelWithinOneOfTheMean)
{
    std::mt19937 random(7);
    const auto reduction = Reduction::create(2, 2, 1, 1);
    ASSERT_TRUE(reduction);
    for (int round = 0; round < 20000; ++round) {
        Surface source(2, 2);
        for (int i = 0; i < 4; ++i) {
            source.setPixel(i % 2, i / 2, 0xFF000000u | (random() & 0xFFFFFFu));
        }
        Surface reduced(1, 1, 0);
        reduction->reduce(source, reduced, 0, 0);
        const Pixel result = reduced.pixel(0, 0);
        ASSERT_EQ(result >> 24, 0xFFu);
        for (int shift : {0, 8, 16}) {
            int sum = 0;
            for (int i = 0; i < 4; ++i) {
                sum += int((source.pixel(i % 2, i / 2) >> shift) & 0xFF);
            }
            const int channel = int((result >> shift) & 0xFF);
            ASSERT_LE(std::abs(4 * channel - sum), 4) << "channel at bit " << shift;
        }
    }
}

// A reduction placed partly outside the destination writes the part inside only; one of a
// source of no pixels writes nothing.
TEST(Reduction, WritesOnlyInsideTheDestination)
{
    const Surface source(4, 4, 0xFF123456u);
    const auto reduction = Reduction::create(4, 4, 2, 2);
    ASSERT_TRUE(reduction);
    Surface destination(3, 3, 0);
    reduction->reduce(source, destination, 2, -1);
    EXPECT_EQ(destination.pixel(2, 0), 0xFF123456u);
    EXPECT_EQ(destination.pixel(1, 0), 0u);
    EXPECT_EQ(destination.pixel(2, 1), 0u);

    const auto nothing = Reduction::create(0, 4, 2, 2);
    ASSERT_TRUE(nothing);
    Surface untouched(2, 2, 0);
    nothing->reduce(Surface(), untouched, 0, 0);
    EXPECT_EQ(untouched, Surface(2, 2, 0));
}

// A reduction that reads moved pixels gives what the original gives.
TEST(Reduction, MovedPixelsGiveTheSameReduction)
{
    Surface source(6, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            source.setPixel(x, y, 0xFF000000u | Pixel(x * 40) << 16 | Pixel(y * 40));
        }
    }
    // Columns and rows in reverse order.
    const int reversed[] = {5, 4, 3, 2, 1, 0};
    Surface mirrored(6, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            mirrored.setPixel(5 - x, 5 - y, source.pixel(x, y));
        }
    }
    const auto reduction = Reduction::create(6, 6, 3, 2);
    ASSERT_TRUE(reduction);
    const auto moved = reduction->moved(reversed, reversed, 6, 6);
    ASSERT_TRUE(moved);
    Surface expected(3, 2, 0);
    Surface actual(3, 2, 0);
    reduction->reduce(source, expected, 0, 0);
    moved->reduce(mirrored, actual, 0, 0);
    EXPECT_EQ(actual, expected);
}

} // namespace
