// How the grid of operations takes keys, follows the pointer and sizes itself.

#include "operation_grid.h"

#include "cell_delegate.h"
#include "operation_model.h"

#include <runtime/core/event_boundary.h>
#include <runtime/core/screen_pixels.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

namespace explorer {

// The delegate gets the same model and events as the grid. A double click is turned into `chosen`
// with the operation under the clicked item, the same signal that Enter emits in keyPressEvent.
OperationGrid::OperationGrid(OperationModel& model, runtime::EventBoundary& events, QWidget* parent)
    : QTableView(parent), m_model(model), m_events(events),
      m_delegate(new CellDelegate(model, events, this))
{
    setModel(&model);
    setItemDelegate(m_delegate);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the explanation beside it.
    setTabKeyNavigation(false);
    // Both scroll bars stay off because fitToCells makes the view exactly large enough for all 16
    // x 16 cells, so a bar would only take room from them.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, mouseMoveEvent would arrive only while a button is held, and the hovered
    // cell could not follow the pointer.
    setMouseTracking(true);
    connect(this, &QAbstractItemView::doubleClicked, this,
            m_events.entry([this](const QModelIndex& item) {
                emit chosen(OperationModel::operationAt(item));
            }));
}

std::uint8_t OperationGrid::selected() const
{
    return OperationModel::operationAt(currentIndex());
}

void OperationGrid::select(std::uint8_t index)
{
    // Going through setCurrentIndex makes currentChanged run, which selects the item and emits
    // selectionMoved.
    setCurrentIndex(m_model.itemOf(index));
}

void OperationGrid::fitToCells()
{
    // One size hint, asked without an item, serves every column and row.
    const QSize cell = m_delegate->sizeHint(QStyleOptionViewItem(), QModelIndex());
    horizontalHeader()->setDefaultSectionSize(cell.width());
    verticalHeader()->setDefaultSectionSize(cell.height());
    // QHeaderView clamps sections to its minimum section size, so narrow cells would otherwise be
    // widened past the delegate's size.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    // The frame is counted on both sides. For example, cells of 54 x 45 with a frame width of 1
    // give 16 * 54 + 2 = 866 by 16 * 45 + 2 = 722.
    const int frame = 2 * frameWidth();
    setFixedSize(cell.width() * m_model.columnCount() + frame,
                 cell.height() * m_model.rowCount() + frame);
}

QImage OperationGrid::picture() const
{
    const QSize cell = m_delegate->sizeHint(QStyleOptionViewItem(), QModelIndex());
    // In screen pixels, so that each pixel of a cell is one of the picture.
    const qreal ratio = devicePixelRatioF();
    // The image is allocated in screen pixels, and the device pixel ratio set below lets the
    // painter keep working in the logical coordinates of `cell`.
    QImage picture(runtime::screenSize(QSize(cell.width() * m_model.columnCount(),
                                             cell.height() * m_model.rowCount())),
                   QImage::Format_RGB32);
    // A null image means the allocation failed. It is handed back unpainted so that the caller can
    // report the shortage.
    if (picture.isNull()) {
        return picture;
    }
    picture.setDevicePixelRatio(ratio);
    QPainter painter(&picture);
    for (int index = 0; index < 256; ++index) {
        // The index gives the column by remainder and the row by division. For example, 0x66 = 102
        // with 16 columns lands in column 6, row 6.
        const QRect area(QPoint((index % m_model.columnCount()) * cell.width(),
                                (index / m_model.columnCount()) * cell.height()),
                         cell);
        m_delegate->paintCell(painter, area, index, false, false, palette());
    }
    return picture;
}

void OperationGrid::keyPressEvent(QKeyEvent* event)
{
    m_events.enter([&] {
        // The keypad flag is ignored, so Enter and the digits on the number pad count as plain
        // keys.
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            emit chosen(selected());
            event->accept();
            return;
        }
        bool isHex = false;
        const int digit = event->text().toInt(&isHex, 16);
        // Only a single typed character that parses in base 16 is a digit. For example, "a" gives
        // 10, while "+" or "g" fails.
        if (plain && event->text().size() == 1 && isHex) {
            if (typeDigit(digit)) {
                event->accept();
                return;
            }
        } else {
            // Any other key drops a pending first digit, so a later digit starts a new pair.
            m_firstDigit.reset();
        }
        // Arrows, Home and End reach moveCursor through the base class.
        QTableView::keyPressEvent(event);
    });
}

// A first digit goes to the start of its row, the second to the index of both.
bool OperationGrid::typeDigit(int digit)
{
    // A first digit older than the desktop's type-ahead interval no longer pairs with this one.
    const bool pausedTooLong =
        m_firstDigit && m_sinceDigit.elapsed() > QApplication::keyboardInputInterval();
    if (!m_firstDigit || pausedTooLong) {
        m_firstDigit = digit;
        m_sinceDigit.start();
        // A first digit jumps to the start of its row. For example, "A" selects 0xA0 = 160.
        select(std::uint8_t(digit * 16));
    } else {
        // The second digit completes the index. For example, "A" then "5" selects 0xA5 = 165.
        select(std::uint8_t(*m_firstDigit * 16 + digit));
        m_firstDigit.reset();
    }
    return true;
}

QModelIndex OperationGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    return m_events
        .enter([&] {
            switch (action) {
            case MoveHome:
                // The base class would move Home and End within the current row. Here they go to
                // the first and last operation of the whole grid.
                return m_model.itemOf(0x00);
            case MoveEnd:
                return m_model.itemOf(0xFF);
            default:
                return QTableView::moveCursor(action, modifiers);
            }
        })
        .value_or(QModelIndex());
}

void OperationGrid::mouseMoveEvent(QMouseEvent* event)
{
    m_events.enter([&] {
        QTableView::mouseMoveEvent(event);
        const QModelIndex item = indexAt(event->position().toPoint());
        // A point outside every cell clears the hovered cell.
        setHovered(item.isValid() ? std::optional<int>(OperationModel::operationAt(item))
                                  : std::nullopt);
    });
}

void OperationGrid::leaveEvent(QEvent* event)
{
    m_events.enter([&] {
        QTableView::leaveEvent(event);
        // When the pointer leaves the grid, nothing is hovered, so the panel goes back to the
        // selected operation.
        setHovered(std::nullopt);
    });
}

void OperationGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    m_events.enter([&] {
        QTableView::currentChanged(current, previous);
        // An invalid current item, such as one with no current cell, emits nothing.
        if (current.isValid()) {
            // The selection is kept to exactly the current cell, however the current item moved.
            selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
            emit selectionMoved(OperationModel::operationAt(current));
        }
    });
}

void OperationGrid::setHovered(std::optional<int> index)
{
    // Moving within the same cell causes no repaint and no signal.
    if (index == m_hovered) {
        return;
    }
    const std::optional<int> before = m_hovered;
    m_hovered = index;
    m_delegate->setHovered(index);
    // Only the cell that was hovered and the cell now hovered are repainted.
    for (const std::optional<int>& cell : {before, index}) {
        if (cell) {
            update(m_model.itemOf(std::uint8_t(*cell)));
        }
    }
    emit hoverMoved();
}

} // namespace explorer
