#pragma once

#include "operation_model.h"

#include <QSize>
#include <QWidget>

#include <cstdint>

namespace runtime {
class EventBoundary;
class HelpWindow;
class PictureBox;
class TextBox;
} // namespace runtime

namespace explorer {

class OperationGrid;
class OperationPanel;

// The operation explorer: a window of its own, beside and belonging to a window with a "Copy 2"
// from `source` onto `destination`. It shows in a 16 x 16 grid what each of the 256 raster
// operations would make of `destination` as it is now (operation_cells.h), explains the selected
// cell or the one under the pointer beside the grid, and on Enter or a double click writes the
// operation's code into `codeBox` as the user would type it, so that the window's own handler of
// the box runs. The cells are computed again once after each change of either picture box, not
// when the grid repaints. Ctrl+S saves the grid as one picture, F1 shows the explorer's help. It
// closes when its window is hidden, and with Escape.
class OperationExplorer : public QWidget {
    Q_OBJECT

public:
    // Brings the explorer of `owner` forward, opening it first if it is not open. Throws
    // RuntimeError (Cause::OutOfMemory) when memory for the cells runs out; no explorer opens
    // then.
    static OperationExplorer& open(QWidget& owner, runtime::PictureBox& source,
                                   runtime::PictureBox& destination, runtime::TextBox& codeBox);
    // The open explorer of `owner`, or null.
    static OperationExplorer* of(const QWidget& owner);

    OperationGrid& grid() const { return *m_grid; }
    OperationPanel& panel() const { return *m_panel; }
    const OperationModel& model() const { return m_model; }
    // How many times the cells were computed.
    int computations() const { return m_computations; }

    // Writes the code of operation `index` into the code box, as the user would type it.
    void use(std::uint8_t index);

    // The explorer's help, once F1 has opened it; null before.
    runtime::HelpWindow* helpWindow() const { return m_help; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OperationExplorer(QWidget& owner, runtime::PictureBox& source, runtime::PictureBox& destination,
                      runtime::TextBox& codeBox);
    // Computes the cells of the pictures as they are now. Throws RuntimeError
    // (Cause::OutOfMemory), keeping the cells it had, when memory runs out.
    void computeCells();
    void cellsOutOfDate();
    void explainCurrent();
    // Asks for a file name and saves the grid, with its labels, as one picture there.
    void saveGrid();
    void showHelp();

    runtime::EventBoundary& m_events;
    runtime::PictureBox& m_source;
    runtime::PictureBox& m_destination;
    runtime::TextBox& m_codeBox;
    OperationModel m_model;
    OperationGrid* m_grid;
    OperationPanel* m_panel;
    // In screen pixels; chosen when the explorer opens, to fit the screen; the grid keeps it.
    QSize m_cellSize;
    int m_computations = 0;
    runtime::HelpWindow* m_help = nullptr;
    bool m_updateWaiting = false;
};

} // namespace explorer
