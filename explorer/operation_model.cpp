// How the 256 operations are offered to the toolkit's views.

#include "operation_model.h"

#include "operation_text.h"

#include <runtime/core/event_boundary.h>

namespace explorer {

std::uint8_t OperationModel::operationAt(const QModelIndex& item)
{
    // Rows hold the high digit and columns the low digit. For example, row 6, column 6 gives 6 *
    // 16 + 6 = 102 = 0x66.
    return std::uint8_t(item.row() * OperationCells::kColumns + item.column());
}

QModelIndex OperationModel::itemOf(std::uint8_t index) const
{
    // This is the inverse of operationAt: 0xA5 = 165 gives row 10, column 5.
    return this->index(index / OperationCells::kColumns, index % OperationCells::kColumns);
}

int OperationModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so any valid parent has no children.
    return parent.isValid() ? 0 : OperationCells::kRows;
}

int OperationModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : OperationCells::kColumns;
}

QVariant OperationModel::data(const QModelIndex& item, int role) const
{
    if (!item.isValid()) {
        return {};
    }
    const std::uint8_t index = operationAt(item);
    // Texts are made through the event boundary. If that yields nothing, the view gets an empty
    // QVariant.
    return m_events
        .enter([&]() -> QVariant {
            switch (role) {
            case Qt::DisplayRole:
                return indexText(index);
            case Qt::AccessibleTextRole:
                return cellName(index);
            case Qt::ToolTipRole:
                return tr("%1\nCode %2: Enter or a double click puts it in the code box")
                    .arg(cellName(index), typedCode(index));
            default:
                return {};
            }
        })
        .value_or(QVariant());
}

void OperationModel::setCells(OperationCells cells)
{
    m_cells = std::move(cells);
    const gdi::Surface& grid = m_cells->grid();
    // This QImage constructor wraps the grid's pixels without copying them. The picture is
    // therefore only valid while m_cells holds that grid, which is why both are replaced together
    // here.
    m_image = QImage(reinterpret_cast<const uchar*>(grid.bits()), grid.width(), grid.height(),
                     qsizetype(grid.bytesPerLine()), QImage::Format_RGB32);
    // All 256 items announce a new picture, so every view repaints every cell.
    emit dataChanged(itemOf(0), itemOf(255), {Qt::DecorationRole});
}

QRect OperationModel::cellRect(std::uint8_t index) const
{
    // An empty rectangle is returned until the first cells arrive.
    if (!m_cells) {
        return {};
    }
    const int width = m_cells->cellWidth();
    const int height = m_cells->cellHeight();
    // For example, cells of 54 x 45 put index 0x23 = 35 at x = 3 * 54 = 162, y = 2 * 45 = 90.
    return {(index % OperationCells::kColumns) * width, (index / OperationCells::kColumns) * height,
            width, height};
}

} // namespace explorer
