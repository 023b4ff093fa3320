#pragma once

#include <gdi/brush.h>
#include <gdi/surface.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>

namespace explorer {

// What "Copy 2" takes: the destination's surface and brush, the source's surface, and the size
// of the rectangle copied from the source's top-left to the destination's.
struct CopyInputs {
    const gdi::Surface& destination;
    const gdi::Brush& brush;
    const gdi::Surface& source;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// What each of the 256 raster operations would make of the destination under "Copy 2", reduced
// (gdi/reduction.h) to cells of one size, in one surface: cell i at column i & 15 and row i >> 4
// of a 16 x 16 grid, so &H66 is row 6, column 6.
//
// Each cell is the reduction of what gdi::bitBlt paints on a copy of the destination. A
// reduction reads only some pixels (gdi/reduction.h), so the operations run on copies of those
// alone: the sampled pixels of the destination and of the source, gathered into small surfaces
// where each keeps its place in the brush's 8 x 8 pattern. Only the part of each cell that
// samples the copied rectangle is reduced for each operation; the rest of every cell is the
// destination's own reduction, made once.
class OperationCells {
public:
    static constexpr int kColumns = 16;
    static constexpr int kRows = 16;

    // The cells of `inputs` at `cellWidth` x `cellHeight`, or how many bytes were wanted when
    // memory ran out. A destination without pixels gives cells of the brush's background colour.
    static std::variant<OperationCells, std::size_t> compute(const CopyInputs& inputs,
                                                             int cellWidth, int cellHeight);

    int cellWidth() const { return m_cellWidth; }
    int cellHeight() const { return m_cellHeight; }
    // All 256 cells.
    const gdi::Surface& grid() const { return m_grid; }
    // Cell `index` as a surface of its own, or nothing when memory runs out.
    std::optional<gdi::Surface> cell(std::uint8_t index) const;

private:
    OperationCells() = default;

    int m_cellWidth = 0;
    int m_cellHeight = 0;
    gdi::Surface m_grid;
};

} // namespace explorer
