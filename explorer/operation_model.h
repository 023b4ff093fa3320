#pragma once

#include "operation_cells.h"

#include <QAbstractTableModel>
#include <QImage>

#include <cstdint>
#include <optional>

namespace runtime {
class EventBoundary;
} // namespace runtime

namespace explorer {

// The 256 operations as a 16 x 16 table for the toolkit's views: row = high hexadecimal digit of
// the index, column = low digit. Each item's text is its index, its accessible text what a reader
// says of it (operation_text.h), its tool tip the code, name and formula; the picture of a cell
// is the part of cellImage() at cellRect().
class OperationModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The toolkit's views ask for items through `events`, which must outlive the model.
    explicit OperationModel(runtime::EventBoundary& events, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_events(events)
    {
    }

    static std::uint8_t operationAt(const QModelIndex& item);
    QModelIndex itemOf(std::uint8_t index) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // No data when making it fails; the failure is reported.
    QVariant data(const QModelIndex& item, int role = Qt::DisplayRole) const override;

    // Takes new cells; the views repaint.
    void setCells(OperationCells cells);
    const OperationCells* cells() const { return m_cells ? &*m_cells : nullptr; }

    // All cells as one picture that shares the cells' pixels, and where operation `index` lies in
    // it. Null and empty before the first cells.
    const QImage& cellImage() const { return m_image; }
    QRect cellRect(std::uint8_t index) const;

private:
    runtime::EventBoundary& m_events;
    std::optional<OperationCells> m_cells;
    QImage m_image;
};

} // namespace explorer
