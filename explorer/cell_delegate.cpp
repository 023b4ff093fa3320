// How a cell of the operation grid is painted.

#include "cell_delegate.h"

#include "operation_model.h"
#include "operation_text.h"

#include <runtime/core/event_boundary.h>
#include <runtime/core/screen_pixels.h>

#include <QPainter>

#include <algorithm>

namespace explorer {

namespace {

constexpr double kSmallestPointSize = 6.0;

// Keeps the painter's state while a cell is painted and gives it back however painting ends, so
// that the cells after one that failed are painted as usual.
class SavedState {
public:
    explicit SavedState(QPainter& painter) : m_painter(painter) { m_painter.save(); }
    ~SavedState() { m_painter.restore(); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    QPainter& m_painter;
};

} // namespace

CellDelegate::CellDelegate(const OperationModel& model, runtime::EventBoundary& events,
                           QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_events(events),
      // A narrow face, so that the longest published name (NOTSRCERASE) fits a cell.
      m_labelFont(QStringLiteral("Liberation Sans Narrow"))
{
    m_labelFont.setPointSizeF(7.5);
}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& item) const
{
    m_events.enter([&] {
        const int index = OperationModel::operationAt(item);
        paintCell(*painter, option.rect, index, option.state.testFlag(QStyle::State_Selected),
                  m_hovered == index, option.palette);
    });
}

QSize CellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return m_events
        .enter([this] {
            const OperationCells* cells = m_model.cells();
            if (!cells) {
                return QSize();
            }
            // The cells are in screen pixels; the grid places them in the toolkit's logical
            // pixels.
            return runtime::logicalSize(QSize(cells->cellWidth(), cells->cellHeight())) +
                   QSize(2 * kMargin, 2 * kMargin);
        })
        .value_or(QSize());
}

void CellDelegate::paintCell(QPainter& painter, const QRect& area, int index, bool selected,
                             bool hovered, const QPalette& palette) const
{
    const SavedState saved(painter);
    painter.fillRect(area, palette.color(QPalette::Base));
    const QRect picture = area.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const auto operation = std::uint8_t(index);
    if (!m_model.cellImage().isNull()) {
        painter.drawImage(picture, m_model.cellImage(), m_model.cellRect(operation));
    }

    painter.setFont(m_labelFont);
    const QFontMetrics metrics(m_labelFont);
    const QColor band(0, 0, 0, 160);
    painter.setPen(Qt::white);
    const QString number = indexText(operation);
    const QRect numberBox(picture.topLeft(),
                          QSize(metrics.horizontalAdvance(number) + 4, metrics.height()));
    painter.fillRect(numberBox, band);
    painter.drawText(numberBox, Qt::AlignCenter, number);
    if (const QString name = publishedName(operation); !name.isEmpty()) {
        // A name too long for the cell is set smaller, down to a size that still reads.
        QFont nameFont = m_labelFont;
        const int room = picture.width() - 2;
        const int needed = metrics.horizontalAdvance(name);
        if (needed > room) {
            nameFont.setPointSizeF(
                std::max(kSmallestPointSize, m_labelFont.pointSizeF() * room / needed));
        }
        const QFontMetrics nameMetrics(nameFont);
        const QRect nameBox(picture.left(), picture.bottom() + 1 - metrics.height(),
                            picture.width(), metrics.height());
        painter.fillRect(nameBox, band);
        painter.setFont(nameFont);
        painter.drawText(nameBox, Qt::AlignCenter,
                         nameMetrics.elidedText(name, Qt::ElideRight, nameBox.width()));
    }

    if (selected || hovered) {
        const int width = selected ? 3 : 1;
        QPen frame(palette.color(QPalette::Highlight), width);
        frame.setJoinStyle(Qt::MiterJoin);
        painter.setPen(frame);
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on the outline, which therefore runs half its width inside.
        const int inset = width / 2;
        painter.drawRect(area.adjusted(inset, inset, -inset - 1, -inset - 1));
    }
}

} // namespace explorer
