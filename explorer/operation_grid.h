#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QTableView>

#include <cstdint>
#include <optional>

namespace runtime {
class EventBoundary;
} // namespace runtime

namespace explorer {

class CellDelegate;
class OperationModel;

// The 16 x 16 grid of operations, one selected at a time. Arrows move the selection, Home and
// End go to 00 and FF, two hexadecimal digits typed one after the other go to that index (the
// first to the start of its row). Enter, Return or a double click chooses the selected
// operation. The cell under the pointer is followed as well.
class OperationGrid : public QTableView {
    Q_OBJECT

public:
    // Keys, the pointer and the selection come in through `events`, which must outlive the grid.
    OperationGrid(OperationModel& model, runtime::EventBoundary& events, QWidget* parent);

    std::uint8_t selected() const;
    void select(std::uint8_t index);
    std::optional<int> hovered() const { return m_hovered; }

    // Sizes the grid to hold every cell of the model without scrolling.
    void fitToCells();

    // All 256 cells with their labels as one picture, without selection or pointer frames.
    // Null when memory for it runs out.
    QImage picture() const;

signals:
    void selectionMoved(std::uint8_t index);
    void hoverMoved();
    void chosen(std::uint8_t index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void setHovered(std::optional<int> index);
    bool typeDigit(int digit);

    OperationModel& m_model;
    runtime::EventBoundary& m_events;
    CellDelegate* m_delegate;
    std::optional<int> m_hovered;
    // The first of two digits typed, and when; a pause longer than the desktop's interval for
    // typing ahead starts over.
    std::optional<int> m_firstDigit;
    QElapsedTimer m_sinceDigit;
};

} // namespace explorer
