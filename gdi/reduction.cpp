// How a surface is reduced by the mean of four samples per pixel.

#include "reduction.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace gdi {

namespace {

// Samples floor((4i + 1) * m / 4n) and floor((4i + 3) * m / 4n) for i in [0, n), in 64 bits:
// sides are at most Surface::kMaxSide, so no product comes near overflowing.
std::unique_ptr<int[]> samples(int n, int m)
{
    std::unique_ptr<int[]> table(new (std::nothrow) int[std::size_t(2 * n)]);
    if (!table) {
        return nullptr;
    }
    for (std::int64_t i = 0; i < n; ++i) {
        for (std::int64_t k = 0; k < 2; ++k) {
            table[std::size_t(2 * i + k)] = int((4 * i + 1 + 2 * k) * m / (4 * std::int64_t(n)));
        }
    }
    return table;
}

// The first of n reduced pixels over m whose first sample lies at or beyond `limit`.
int firstSamplingFrom(const int* table, int n, std::int64_t limit)
{
    // The first samples rise with i, so the search halves the range.
    int low = 0;
    int high = n;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (table[2 * middle] < limit) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

// The mean of two pixels, channel by channel, rounded down or up: the bits both share, plus (or
// minus) half of those they do not, each channel's low bit kept out of its neighbour.
Pixel meanDown(Pixel a, Pixel b)
{
    return (a & b) + (((a ^ b) & 0xFEFEFEFEu) >> 1);
}
Pixel meanUp(Pixel a, Pixel b)
{
    return (a | b) - (((a ^ b) & 0xFEFEFEFEu) >> 1);
}

// meanDown of two rows, four pixels at a time in the compiler's portable vectors (SSE2 on
// x86-64, NEON on 64-bit ARM), the rest one by one.
void meanDownRows(const Pixel* upper, const Pixel* lower, Pixel* out, int count)
{
    using Pixels = std::uint32_t __attribute__((vector_size(16)));
    constexpr int kLanes = int(sizeof(Pixels) / sizeof(Pixel));
    const Pixels lowBitsOut = {0xFEFEFEFEu, 0xFEFEFEFEu, 0xFEFEFEFEu, 0xFEFEFEFEu};
    int i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        Pixels a;
        Pixels b;
        std::memcpy(&a, upper + i, sizeof a);
        std::memcpy(&b, lower + i, sizeof b);
        const Pixels mean = (a & b) + (((a ^ b) & lowBitsOut) >> 1);
        std::memcpy(out + i, &mean, sizeof mean);
    }
    for (; i < count; ++i) {
        out[i] = meanDown(upper[i], lower[i]);
    }
}

} // namespace

std::optional<Reduction> Reduction::create(int sourceWidth, int sourceHeight, int width, int height)
{
    Reduction reduction;
    const bool valid = sourceWidth > 0 && sourceHeight > 0 && width > 0 && height > 0 &&
                       Surface::isValidSize(sourceWidth, sourceHeight) &&
                       Surface::isValidSize(width, height);
    if (!valid) {
        return reduction;
    }
    reduction.m_columns = samples(width, sourceWidth);
    reduction.m_rows = samples(height, sourceHeight);
    reduction.m_rowMeans.reset(new (std::nothrow) Pixel[std::size_t(sourceWidth)]);
    if (!reduction.m_columns || !reduction.m_rows || !reduction.m_rowMeans) {
        return std::nullopt;
    }
    reduction.m_sourceWidth = sourceWidth;
    reduction.m_sourceHeight = sourceHeight;
    reduction.m_width = width;
    reduction.m_height = height;
    return reduction;
}

std::optional<Reduction> Reduction::moved(const int* columns, const int* rows, int width,
                                          int height) const
{
    Reduction moved;
    if (m_width == 0) {
        return moved;
    }
    moved.m_columns.reset(new (std::nothrow) int[std::size_t(2 * m_width)]);
    moved.m_rows.reset(new (std::nothrow) int[std::size_t(2 * m_height)]);
    moved.m_rowMeans.reset(new (std::nothrow) Pixel[std::size_t(width)]);
    if (!moved.m_columns || !moved.m_rows || !moved.m_rowMeans) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < std::size_t(2 * m_width); ++i) {
        moved.m_columns[i] = columns[m_columns[i]];
        assert(moved.m_columns[i] >= 0 && moved.m_columns[i] < width);
    }
    for (std::size_t i = 0; i < std::size_t(2 * m_height); ++i) {
        moved.m_rows[i] = rows[m_rows[i]];
        assert(moved.m_rows[i] >= 0 && moved.m_rows[i] < height);
    }
    moved.m_sourceWidth = width;
    moved.m_sourceHeight = height;
    moved.m_width = m_width;
    moved.m_height = m_height;
    return moved;
}

int Reduction::columnsReading(std::int64_t sourceColumns) const
{
    return m_width == 0 ? 0 : firstSamplingFrom(m_columns.get(), m_width, sourceColumns);
}

int Reduction::rowsReading(std::int64_t sourceRows) const
{
    return m_height == 0 ? 0 : firstSamplingFrom(m_rows.get(), m_height, sourceRows);
}

void Reduction::reduce(const Surface& source, Surface& destination, int x, int y, int columns,
                       int rows) const
{
    assert(m_width == 0 || (source.width() == m_sourceWidth && source.height() == m_sourceHeight));
    if (m_width == 0 || source.width() != m_sourceWidth || source.height() != m_sourceHeight) {
        return;
    }
    // Reduced pixels whose place lies outside the destination are skipped.
    const int firstColumn = std::max(0, -x);
    const int firstRow = std::max(0, -y);
    const int lastColumn =
        int(std::min<std::int64_t>({columns, m_width, std::int64_t(destination.width()) - x}));
    const int lastRow =
        int(std::min<std::int64_t>({rows, m_height, std::int64_t(destination.height()) - y}));
    if (firstColumn >= lastColumn) {
        return;
    }
    // Local pointers that nothing written here can alias, so that the loops keep them in
    // registers.
    const int* __restrict columnSamples = m_columns.get();
    Pixel* __restrict means = m_rowMeans.get();
    // The two sampled rows are averaged first, as far as the rightmost column sampled.
    int columnsMeant = 0;
    for (int column = firstColumn; column < lastColumn; ++column) {
        columnsMeant = std::max(
            {columnsMeant, columnSamples[2 * column] + 1, columnSamples[2 * column + 1] + 1});
    }
    for (int row = firstRow; row < lastRow; ++row) {
        meanDownRows(source.scanline(sampledRow(row, 0)), source.scanline(sampledRow(row, 1)),
                     means, columnsMeant);
        Pixel* __restrict out = destination.scanline(y + row) + x;
        for (int column = firstColumn; column < lastColumn; ++column) {
            out[column] =
                meanUp(means[columnSamples[2 * column]], means[columnSamples[2 * column + 1]]);
        }
    }
}
} // namespace gdi
