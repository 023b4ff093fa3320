// How the 256 cells of the operation explorer are computed with the engine.

#include "operation_cells.h"

#include <gdi/blit.h>
#include <gdi/raster_op.h>
#include <gdi/reduction.h>

#include <algorithm>
#include <vector>

namespace explorer {

namespace {

// The operation with this index under its simplest code: the other bits are ignored.
constexpr std::uint32_t codeOf(int index)
{
    return std::uint32_t(index) << 16;
}

} // namespace

std::variant<OperationCells, std::size_t> OperationCells::compute(const CopyInputs& inputs,
                                                                  int cellWidth, int cellHeight)
{
    OperationCells cells;
    cells.m_cellWidth = std::max(cellWidth, 1);
    cells.m_cellHeight = std::max(cellHeight, 1);
    const int gridWidth = cells.m_cellWidth * kColumns;
    const int gridHeight = cells.m_cellHeight * kRows;
    std::optional<gdi::Surface> grid =
        gdi::Surface::create(gridWidth, gridHeight, inputs.brush.background);
    if (!grid) {
        return gdi::Surface::bytesFor(gridWidth, gridHeight);
    }
    cells.m_grid = std::move(*grid);
    const gdi::Surface& destination = inputs.destination;
    if (destination.isEmpty()) {
        return cells;
    }
    std::optional<gdi::Reduction> reduction = gdi::Reduction::create(
        destination.width(), destination.height(), cells.m_cellWidth, cells.m_cellHeight);
    std::optional<gdi::Surface> scratch = destination.clone();
    if (!reduction || !scratch) {
        return gdi::Surface::bytesFor(destination.width(), destination.height());
    }

    // The part of the destination that "Copy 2" can change, and the part of each cell that
    // samples it; the rest of a cell is the same under every operation.
    const int changedWidth = int(std::clamp<std::int64_t>(inputs.width, 0, destination.width()));
    const int changedHeight = int(std::clamp<std::int64_t>(inputs.height, 0, destination.height()));
    const int changingColumns = reduction->columnsReading(changedWidth);
    const int changingRows = reduction->rowsReading(changedHeight);
    std::vector<int> rowsToRestore;
    for (int row = 0; row < changingRows; ++row) {
        for (int k = 0; k < 2; ++k) {
            const int sourceRow = reduction->sampledRow(row, k);
            if (sourceRow < changedHeight &&
                (rowsToRestore.empty() || rowsToRestore.back() != sourceRow)) {
                rowsToRestore.push_back(sourceRow);
            }
        }
    }

    // Every cell starts as the destination's own reduction.
    reduction->reduce(destination, cells.m_grid, 0, 0);
    for (int index = 1; index < kColumns * kRows; ++index) {
        const int x = (index % kColumns) * cells.m_cellWidth;
        const int y = (index / kColumns) * cells.m_cellHeight;
        for (int row = 0; row < cells.m_cellHeight; ++row) {
            std::copy_n(cells.m_grid.scanline(row), cells.m_cellWidth,
                        cells.m_grid.scanline(y + row) + x);
        }
    }
    if (changingColumns == 0 || changingRows == 0) {
        return cells;
    }

    for (int index = 0; index < kColumns * kRows; ++index) {
        // The operation reads the destination only in the rows the reduction samples, so only
        // those need the destination's pixels again; the others may keep the last result.
        if (gdi::ropReadsDestination(std::uint8_t(index))) {
            for (const int row : rowsToRestore) {
                std::copy_n(destination.scanline(row), changedWidth, scratch->scanline(row));
            }
        }
        const gdi::BlitResult painted =
            gdi::bitBlt(*scratch, inputs.brush, 0, 0, inputs.width, inputs.height, &inputs.source,
                        0, 0, codeOf(index));
        if (painted.status == gdi::BlitResult::Status::OutOfMemory) {
            return painted.bytesWanted;
        }
        reduction->reduce(*scratch, cells.m_grid, (index % kColumns) * cells.m_cellWidth,
                          (index / kColumns) * cells.m_cellHeight, changingColumns, changingRows);
    }
    return cells;
}

std::optional<gdi::Surface> OperationCells::cell(std::uint8_t index) const
{
    std::optional<gdi::Surface> cell = gdi::Surface::create(m_cellWidth, m_cellHeight);
    if (!cell || m_grid.isEmpty()) {
        return cell;
    }
    const int x = (index % kColumns) * m_cellWidth;
    const int y = (index / kColumns) * m_cellHeight;
    for (int row = 0; row < m_cellHeight; ++row) {
        std::copy_n(m_grid.scanline(y + row) + x, m_cellWidth, cell->scanline(row));
    }
    return cell;
}

} // namespace explorer
