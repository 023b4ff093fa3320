#pragma once

#include <QFont>
#include <QStyledItemDelegate>

#include <optional>

namespace runtime {
class EventBoundary;
} // namespace runtime

namespace explorer {

class OperationModel;

// Paints a cell of the operation grid: the cell's picture, its index at the top-left and the
// published name along the bottom, each on a dark band so that it reads on any picture; a thick
// frame in the highlight colour around the selected cell and a thin one around the cell under the
// pointer.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The toolkit's views paint and size cells through `events`, which must outlive the delegate.
    CellDelegate(const OperationModel& model, runtime::EventBoundary& events, QObject* parent);

    // The cell under the pointer, which gets the thin frame.
    void setHovered(std::optional<int> index) { m_hovered = index; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& item) const override;
    // An empty size when working it out fails; the failure is reported.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& item) const override;

    // Paints cell `index` into `area`, with its labels; `selected` and `hovered` add the frames.
    void paintCell(QPainter& painter, const QRect& area, int index, bool selected, bool hovered,
                   const QPalette& palette) const;

    // The space around each cell's picture, in pixels.
    static constexpr int kMargin = 1;

private:
    const OperationModel& m_model;
    runtime::EventBoundary& m_events;
    QFont m_labelFont;
    std::optional<int> m_hovered;
};

} // namespace explorer
