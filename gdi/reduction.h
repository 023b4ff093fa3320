#pragma once

#include "surface.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace gdi {

// A picture made smaller: each pixel of the reduction is the mean of 2 x 2 samples of the
// source, taken at a quarter and at three quarters of the part of the source it stands for. Of
// n reduced pixels over m source pixels, pixel i samples source pixels
//   floor((4i + 1) * m / 4n) and floor((4i + 3) * m / 4n)
// in each direction. Each colour channel is the mean of its four samples to within one: the two
// samples of each column are averaged rounding down, then the two columns rounding up.
// Four samples keep a thin line or a hatch visible as a tint where one sample would show it or
// lose it by chance. Only the sampled rows and columns are read, so a caller that changes the
// source between reductions needs to keep only those up to date.
class Reduction {
public:
    // The reduction of a sourceWidth x sourceHeight surface to width x height, or nothing when
    // memory for its tables runs out. A side of 0 or less, or beyond Surface::kMaxSide, gives a
    // reduction of nothing: reduce() then writes no pixel.
    static std::optional<Reduction> create(int sourceWidth, int sourceHeight, int width,
                                           int height);

    int sourceWidth() const { return m_sourceWidth; }
    int sourceHeight() const { return m_sourceHeight; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // The source column (row) that sample k (0 or 1) of reduced column (row) i reads.
    int sampledColumn(int i, int k) const { return m_columns[std::size_t(2 * i + k)]; }
    int sampledRow(int i, int k) const { return m_rows[std::size_t(2 * i + k)]; }

    // The same reduction of a source whose sampled pixels were moved to another surface: source
    // column x is now column columns[x] of a surface `width` wide, source row y row rows[y] of
    // one `height` high. Only the entries of sampled columns and rows are read. Nothing when
    // memory for the tables runs out.
    std::optional<Reduction> moved(const int* columns, const int* rows, int width,
                                   int height) const;

    // How many reduced columns (rows), counted from the left (top), read a sample from the
    // source's first `sourceColumns` columns (`sourceRows` rows).
    int columnsReading(std::int64_t sourceColumns) const;
    int rowsReading(std::int64_t sourceRows) const;

    // Writes reduced pixels [0, columns) x [0, rows) of `source` to `destination`, the reduced
    // top-left pixel at (x, y). `source` must have the size given to create(); the rectangle is
    // clipped to the reduction and to `destination`.
    void reduce(const Surface& source, Surface& destination, int x, int y, int columns,
                int rows) const;
    // Writes the whole reduction of `source` with its top-left pixel at (x, y) of `destination`.
    void reduce(const Surface& source, Surface& destination, int x, int y) const
    {
        reduce(source, destination, x, y, m_width, m_height);
    }

private:
    Reduction() = default;

    int m_sourceWidth = 0;
    int m_sourceHeight = 0;
    int m_width = 0;
    int m_height = 0;
    // Two samples per reduced column and per reduced row, in order.
    std::unique_ptr<int[]> m_columns;
    std::unique_ptr<int[]> m_rows;
    // Room for the means of two source rows, which reduce() writes: one reduction serves one
    // thread at a time.
    std::unique_ptr<Pixel[]> m_rowMeans;
};

} // namespace gdi
