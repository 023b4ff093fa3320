#pragma once

// What the raster engine must compute, modelled from its definitions alone: raster operations
// bit by bit, the hatches of the fill styles, and nearest-neighbour sampling of stretched copies
// with mirroring and rounded edges. The tests of the engine, of the windows and the fuzz targets
// take their expectations from here. Nothing here includes or calls the engine, so a fault in the
// engine cannot hide in its own expectations; plain integers and doubles, so a test of any layer
// can use it (gdi::Pixel and QRgb are both 0xFFRRGGBB in 32 bits).

#include <cmath>
#include <cstdint>
#include <optional>

namespace oracle {

using Pixel = std::uint32_t;

inline constexpr Pixel kOpaque = 0xFF000000u;

// ---- Raster operations ----

// The operation of a raster operation code: bits 16 to 23. The other bits mean nothing.
constexpr std::uint8_t operationOf(std::uint32_t code)
{
    return std::uint8_t((code >> 16) & 0xFF);
}

// The truth table itself, one bit at a time over the 24 colour bits:
//   result bit = (index >> (4p + 2s + d)) & 1
// The top byte of the result is set, whatever the operands' top bytes are.
constexpr Pixel combine(std::uint8_t index, Pixel p, Pixel s, Pixel d)
{
    Pixel result = kOpaque;
    for (int bit = 0; bit < 24; ++bit) {
        const unsigned row = 4 * ((p >> bit) & 1) + 2 * ((s >> bit) & 1) + ((d >> bit) & 1);
        result |= Pixel((unsigned(index) >> row) & 1) << bit;
    }
    return result;
}

// The operation of `code` on one pixel of each operand.
constexpr Pixel apply(std::uint32_t code, Pixel p, Pixel s, Pixel d)
{
    return combine(operationOf(code), p, s, d);
}

// The operands, by the weight of their bit in a row number of the truth table.
enum class Operand : unsigned { Pattern = 4, Source = 2, Destination = 1 };

// Whether an operation's result depends on an operand: some row of the truth table changes when
// that operand's bit alone flips.
constexpr bool reads(std::uint8_t index, Operand operand)
{
    for (unsigned row = 0; row < 8; ++row) {
        const unsigned flipped = row ^ unsigned(operand);
        if (((unsigned(index) >> row) & 1) != ((unsigned(index) >> flipped) & 1)) {
            return true;
        }
    }
    return false;
}

// ---- The pattern of a fill style ----

// The place of a coordinate within its 8 x 8 cell, 0 to 7, counted from the surface's origin on
// both sides of it: -1 is 7 and -8 is 0.
constexpr int cellPlace(std::int64_t v)
{
    return int(((v % 8) + 8) % 8);
}

// Whether surface pixel (x, y) lies on a hatch line of fill style 2 to 7: 2 horizontal (the top
// row of each cell), 3 vertical (the left column), 4 the upward diagonal (lines rising from
// bottom-left to top-right: x + y = 7 in the cell), 5 the downward diagonal (lines falling from
// top-left to bottom-right: x = y in the cell), 6 the lines of 2 and 3, 7 those of 4 and 5. No
// pixel is on a line of any other style.
constexpr bool onHatchLine(int fillStyle, std::int64_t x, std::int64_t y)
{
    const int column = cellPlace(x);
    const int row = cellPlace(y);
    const bool horizontal = row == 0;
    const bool vertical = column == 0;
    const bool upward = column + row == 7;
    const bool downward = column == row;
    switch (fillStyle) {
    case 2:
        return horizontal;
    case 3:
        return vertical;
    case 4:
        return upward;
    case 5:
        return downward;
    case 6:
        return horizontal || vertical;
    case 7:
        return upward || downward;
    default:
        return false;
    }
}

// The pattern operand P at surface pixel (x, y) of a box whose brush has fill style `fillStyle`:
// 0 is FillColor everywhere, 1 (transparent) is all zero bits, top byte included, and a hatch is
// FillColor on its lines and the box's BackColor between them.
constexpr Pixel pattern(int fillStyle, std::int64_t x, std::int64_t y, Pixel fillColor,
                        Pixel backColor)
{
    if (fillStyle == 0) {
        return fillColor;
    }
    if (fillStyle == 1) {
        return 0;
    }
    return onHatchLine(fillStyle, x, y) ? fillColor : backColor;
}

// ---- Nearest-neighbour sampling ----

// The pixel edge nearest to `value`, a half rounding up: 0.5 is 1, -0.5 is 0, 2.5 is 3. Decided
// on the fraction, never on value + 0.5, whose sum itself rounds: 0.49999999999999994 is 0.
// Exact for |value| < 2^52.
inline std::int64_t nearestEdge(double value)
{
    const double below = std::floor(value);
    const double fraction = value - below; // exact below 2^52
    return std::int64_t(below) + (fraction >= 0.5 ? 1 : 0);
}

// Destination pixel i of n samples source pixel floor((i + 0.5) * m / n) of m, both counted from
// their start edges; in exact integers, for 0 <= i < n while (2i + 1) * m fits in 63 bits.
constexpr std::int64_t sampleIndex(std::int64_t i, std::int64_t n, std::int64_t m)
{
    return (2 * i + 1) * m / (2 * n);
}

// One side of a rectangle given by a position and a size in pixels, either of them fractional:
// each edge rounds to its nearest pixel edge on its own. A negative size mirrors: the side then
// covers [position + size, position), and its pixels count leftwards (upwards) from the edge at
// `position`.
class Side {
public:
    Side(double position, double size)
    {
        m_start = nearestEdge(position);
        const std::int64_t end = nearestEdge(position + size);
        m_mirrored = end < m_start;
        m_count = m_mirrored ? m_start - end : end - m_start;
    }

    std::int64_t count() const { return m_count; }
    bool mirrored() const { return m_mirrored; }

    // The pixel `index` steps from the start edge.
    std::int64_t pixel(std::int64_t index) const
    {
        return m_mirrored ? m_start - 1 - index : m_start + index;
    }

    // How many steps from the start edge `pixel` lies, or nothing when the side does not cover it.
    std::optional<std::int64_t> indexOf(std::int64_t pixel) const
    {
        const std::int64_t index = m_mirrored ? m_start - 1 - pixel : pixel - m_start;
        if (index < 0 || index >= m_count) {
            return std::nullopt;
        }
        return index;
    }

private:
    std::int64_t m_start = 0;
    std::int64_t m_count = 0;
    bool m_mirrored = false;
};

// A stretched copy of the source rectangle (sx, sy, sw, sh) onto the destination rectangle
// (x, y, w, h), in pixels, as the engine's StretchBlt and the runtime's PaintPicture take them.
class Stretch {
public:
    struct Point {
        std::int64_t x;
        std::int64_t y;
    };

    Stretch(double x, double y, double w, double h, double sx, double sy, double sw, double sh)
        : m_columns(x, w), m_rows(y, h), m_sourceColumns(sx, sw), m_sourceRows(sy, sh)
    {
    }

    // Whether destination pixel (x, y) lies in the destination rectangle. An operation that reads
    // no source changes every such pixel.
    bool covers(std::int64_t x, std::int64_t y) const
    {
        return m_columns.indexOf(x) && m_rows.indexOf(y);
    }

    // The source pixel that destination pixel (x, y) samples; nothing when the destination
    // rectangle does not cover it or the source rectangle is empty. The sample may lie outside
    // the source picture: the caller knows what the copy does there.
    std::optional<Point> sample(std::int64_t x, std::int64_t y) const
    {
        const std::optional<std::int64_t> column = m_columns.indexOf(x);
        const std::optional<std::int64_t> row = m_rows.indexOf(y);
        if (!column || !row || m_sourceColumns.count() == 0 || m_sourceRows.count() == 0) {
            return std::nullopt;
        }
        return Point{
            m_sourceColumns.pixel(sampleIndex(*column, m_columns.count(), m_sourceColumns.count())),
            m_sourceRows.pixel(sampleIndex(*row, m_rows.count(), m_sourceRows.count()))};
    }

private:
    Side m_columns;
    Side m_rows;
    Side m_sourceColumns;
    Side m_sourceRows;
};

} // namespace oracle
