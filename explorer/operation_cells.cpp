// How the 256 cells of the operation explorer are computed with the engine.

#include "operation_cells.h"

#include <gdi/blit.h>
#include <gdi/raster_op.h>
#include <gdi/reduction.h>

#include <algorithm>
#include <array>
#include <new>
#include <numeric>
#include <vector>

namespace explorer {

namespace {

// The operation with this index under its simplest code: the other bits are ignored.
constexpr std::uint32_t codeOf(int index)
{
    return std::uint32_t(index) << 16;
}

// Where the sampled columns (or rows) of one side go in a gathered surface that holds only the
// pixels a reduction reads. A gathered position keeps its original's remainder modulo 8, so the
// brush's 8 x 8 pattern, tiled from the gathered surface's origin, is the same there as at the
// original pixel. The positions inside the copied extent come first, packed by remainder; those
// beyond it follow from the next multiple of 8.
struct Gathering {
    // By original coordinate: its gathered position, or -1 where nothing samples it.
    std::vector<int> position;
    // By gathered position: the original coordinate, or -1 for a gap.
    std::vector<int> original;
    // The gathered extent of the positions inside the copied extent, and of all.
    int inside = 0;
    int size = 0;
};

Gathering gather(const std::vector<bool>& sampled, int copied)
{
    Gathering gathering;
    const int extent = int(sampled.size());
    gathering.position.assign(sampled.size(), -1);
    const auto place = [&](int begin, int end, int base) {
        std::array<int, 8> placed{};
        int top = base;
        for (int x = begin; x < end; ++x) {
            if (sampled[std::size_t(x)]) {
                const int remainder = x & 7;
                const int position = base + remainder + 8 * placed[std::size_t(remainder)]++;
                gathering.position[std::size_t(x)] = position;
                top = std::max(top, position + 1);
            }
        }
        return top;
    };
    gathering.inside = place(0, copied, 0);
    gathering.size = place(copied, extent, (gathering.inside + 7) / 8 * 8);
    gathering.original.assign(std::size_t(gathering.size), -1);
    for (int x = 0; x < extent; ++x) {
        if (const int position = gathering.position[std::size_t(x)]; position >= 0) {
            gathering.original[std::size_t(position)] = x;
        }
    }
    return gathering;
}

// Every coordinate where it was.
Gathering inPlace(int extent, int copied)
{
    Gathering gathering;
    gathering.position.resize(std::size_t(extent));
    std::iota(gathering.position.begin(), gathering.position.end(), 0);
    gathering.original = gathering.position;
    gathering.inside = copied;
    gathering.size = extent;
    return gathering;
}

// The pixels of `surface` at the gathered positions; gaps are `gap`.
std::optional<gdi::Surface> gathered(const gdi::Surface& surface, const Gathering& columns,
                                     const Gathering& rows, int width, int height, gdi::Pixel gap)
{
    std::optional<gdi::Surface> result = gdi::Surface::create(width, height, gap);
    if (!result) {
        return result;
    }
    for (int row = 0; row < height; ++row) {
        const int y = rows.original[std::size_t(row)];
        if (y < 0) {
            continue;
        }
        const gdi::Pixel* from = surface.scanline(y);
        gdi::Pixel* to = result->scanline(row);
        for (int column = 0; column < width; ++column) {
            if (const int x = columns.original[std::size_t(column)]; x >= 0) {
                to[column] = from[x];
            }
        }
    }
    return result;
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
    // Every pixel of the grid is written below, from the destination's reduction or under an
    // operation; cells of a destination without pixels are the brush's background.
    std::optional<gdi::Surface> grid =
        inputs.destination.isEmpty()
            ? gdi::Surface::create(gridWidth, gridHeight, inputs.brush.background)
            : gdi::Surface::createUnfilled(gridWidth, gridHeight);
    if (!grid) {
        return gdi::Surface::bytesFor(gridWidth, gridHeight);
    }
    cells.m_grid = std::move(*grid);
    const gdi::Surface& destination = inputs.destination;
    if (destination.isEmpty()) {
        return cells;
    }
    const std::size_t destinationBytes =
        gdi::Surface::bytesFor(destination.width(), destination.height());
    const std::optional<gdi::Reduction> reduction = gdi::Reduction::create(
        destination.width(), destination.height(), cells.m_cellWidth, cells.m_cellHeight);
    if (!reduction) {
        return destinationBytes;
    }

    // The part of the destination "Copy 2" changes, and the part of each cell that samples it.
    const int copiedWidth = int(std::clamp<std::int64_t>(inputs.width, 0, destination.width()));
    const int copiedHeight = int(std::clamp<std::int64_t>(inputs.height, 0, destination.height()));
    const int changingColumns = reduction->columnsReading(copiedWidth);
    const int changingRows = reduction->rowsReading(copiedHeight);

    // Every cell starts as the destination's own reduction where no operation changes it.
    reduction->reduce(destination, cells.m_grid, 0, 0);
    for (int index = 1; index < kColumns * kRows; ++index) {
        const int x = (index % kColumns) * cells.m_cellWidth;
        const int y = (index / kColumns) * cells.m_cellHeight;
        for (int row = 0; row < cells.m_cellHeight; ++row) {
            const int from = row < changingRows ? changingColumns : 0;
            std::copy_n(cells.m_grid.scanline(row) + from, cells.m_cellWidth - from,
                        cells.m_grid.scanline(y + row) + x + from);
        }
    }
    if (changingColumns == 0 || changingRows == 0) {
        return cells;
    }

    try {
        // The operations run on the pixels the reduction reads, gathered into small surfaces.
        // That needs a source for every copied pixel; a source smaller than the copy leaves
        // pixels as they were, so then the operations run on a copy of the whole destination.
        const bool sourceCovers =
            inputs.source.width() >= copiedWidth && inputs.source.height() >= copiedHeight;
        std::vector<bool> sampledColumns(std::size_t(destination.width()), false);
        std::vector<bool> sampledRows(std::size_t(destination.height()), false);
        for (int i = 0; i < cells.m_cellWidth; ++i) {
            sampledColumns[std::size_t(reduction->sampledColumn(i, 0))] = true;
            sampledColumns[std::size_t(reduction->sampledColumn(i, 1))] = true;
        }
        for (int i = 0; i < cells.m_cellHeight; ++i) {
            sampledRows[std::size_t(reduction->sampledRow(i, 0))] = true;
            sampledRows[std::size_t(reduction->sampledRow(i, 1))] = true;
        }
        const Gathering columns = sourceCovers ? gather(sampledColumns, copiedWidth)
                                               : inPlace(destination.width(), copiedWidth);
        const Gathering rows = sourceCovers ? gather(sampledRows, copiedHeight)
                                            : inPlace(destination.height(), copiedHeight);
        const gdi::Pixel gap = inputs.brush.background;
        std::optional<gdi::Surface> pristine =
            sourceCovers ? gathered(destination, columns, rows, columns.size, rows.size, gap)
                         : destination.clone();
        std::optional<gdi::Surface> gatheredSource =
            sourceCovers ? gathered(inputs.source, columns, rows, columns.inside, rows.inside, gap)
                         : gdi::Surface::create(0, 0);
        std::optional<gdi::Surface> work = pristine ? pristine->clone() : std::nullopt;
        const std::optional<gdi::Reduction> reading = reduction->moved(
            columns.position.data(), rows.position.data(), columns.size, rows.size);
        if (!pristine || !gatheredSource || !work || !reading) {
            return 3 * destinationBytes;
        }
        const gdi::Surface& source = sourceCovers ? *gatheredSource : inputs.source;
        const std::int64_t width = sourceCovers ? columns.inside : inputs.width;
        const std::int64_t height = sourceCovers ? rows.inside : inputs.height;

        for (int index = 0; index < kColumns * kRows; ++index) {
            // An operation that reads the destination needs its pixels back; one that does not
            // paints every gathered pixel when the source covers them all.
            // The rows are copied whole, in one block: the part beyond the copied columns is
            // the destination's anyway, and one long copy costs less than many short ones.
            if ((gdi::ropReadsDestination(std::uint8_t(index)) || !sourceCovers) &&
                rows.inside > 0) {
                std::copy_n(pristine->scanline(0), pristine->stride() * std::size_t(rows.inside),
                            work->scanline(0));
            }
            const gdi::BlitResult painted =
                gdi::bitBlt(*work, inputs.brush, 0, 0, width, height, &source, 0, 0, codeOf(index));
            if (painted.status == gdi::BlitResult::Status::OutOfMemory) {
                return painted.bytesWanted;
            }
            reading->reduce(*work, cells.m_grid, (index % kColumns) * cells.m_cellWidth,
                            (index / kColumns) * cells.m_cellHeight, changingColumns, changingRows);
        }
    } catch (const std::bad_alloc&) {
        return 3 * destinationBytes;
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
