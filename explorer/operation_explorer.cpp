// How the operation explorer opens, follows its pictures and hands a code to its window.

#include "operation_explorer.h"

#include "cell_delegate.h"
#include "operation_grid.h"
#include "operation_panel.h"
#include "operation_text.h"
#include "truth_table.h"

#include <runtime/controls/picture_box.h>
#include <runtime/controls/text_box.h>
#include <runtime/core/help_window.h>
#include <runtime/core/program.h>
#include <runtime/core/runtime_call.h>
#include <runtime/core/runtime_error.h>
#include <runtime/core/screen_pixels.h>
#include <runtime/pictures/memory_size.h>
#include <runtime/pictures/picture.h>
#include <runtime/pictures/picture_export.h>
#include <runtime/text/conversions.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <cmath>
#include <memory>

namespace explorer {

namespace {

// The size of a cell at 96 dots per inch, for a destination of the window's proportions: small
// enough for the grid and its explanation to fit a screen of 1280 x 800, large enough for a
// published name under the picture.
constexpr int kCellWidth = 54;

// Cells narrower than this would show nothing but their labels.
constexpr int kNarrowestCell = 24;
// What the window needs beside the grid and the panel: its margins, and the window manager's
// frame and title bar, about.
constexpr QSize kWindowRoom(48, 72);

// The cells' size in logical pixels: kCellWidth at 96 dots per inch, in the destination's
// proportions, and smaller where the grid and its panel would not fit on `screen` otherwise.
QSize cellSizeFor(const gdi::Surface& destination, const QWidget& widget, QSize screen,
                  int panelWidth)
{
    const double aspect =
        destination.isEmpty() ? 5.0 / 6.0 : double(destination.height()) / destination.width();
    const int framed = 2 * CellDelegate::kMargin;
    const double fitsAcross =
        double(screen.width() - panelWidth - kWindowRoom.width()) / OperationCells::kColumns -
        framed;
    const double fitsDown =
        (double(screen.height() - kWindowRoom.height()) / OperationCells::kRows - framed) / aspect;
    const double wanted = kCellWidth * widget.logicalDpiX() / 96.0;
    const int width =
        std::max(kNarrowestCell, int(std::floor(std::min({wanted, fitsAcross, fitsDown}))));
    return {width, std::max(1, int(std::lround(width * aspect)))};
}

} // namespace

OperationExplorer& OperationExplorer::open(QWidget& owner, runtime::PictureBox& source,
                                           runtime::PictureBox& destination,
                                           runtime::TextBox& codeBox)
{
    // Showing the explorer is the change; whatever fails before it leaves no explorer behind.
    const runtime::RuntimeCall call(runtime::Program::current().events(),
                                    runtime::Change::OnReturn);
    OperationExplorer* explorer = of(owner);
    if (!explorer) {
        // Nothing shows until the cells are there and the grid is ready, so a shortage leaves no
        // half-made window.
        std::unique_ptr<OperationExplorer> made(
            new OperationExplorer(owner, source, destination, codeBox));
        const QScreen* screen = owner.screen();
        // The cells are computed in screen pixels, as the picture boxes are, and shown 1:1.
        made->m_cellSize = runtime::screenSize(
            cellSizeFor(destination.canvas().surface(), *made,
                        screen ? screen->availableGeometry().size() : QSize(1280, 800),
                        made->m_panel->width()));
        made->computeCells();
        made->m_grid->fitToCells();
        made->m_grid->select(0);
        made->m_grid->setFocus();
        explorer = made.release();
    }
    explorer->show();
    explorer->raise();
    explorer->activateWindow();
    return *explorer;
}

OperationExplorer* OperationExplorer::of(const QWidget& owner)
{
    return owner.findChild<OperationExplorer*>(QString(), Qt::FindDirectChildrenOnly);
}

OperationExplorer::OperationExplorer(QWidget& owner, runtime::PictureBox& source,
                                     runtime::PictureBox& destination, runtime::TextBox& codeBox)
    : QWidget(&owner, Qt::Window), m_events(runtime::Program::current().events()), m_source(source),
      m_destination(destination), m_codeBox(codeBox), m_model(m_events),
      m_grid(new OperationGrid(m_model, m_events, this)),
      m_panel(new OperationPanel(m_events, this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("All 256 operations"));
    setAccessibleName(windowTitle());
    m_grid->setAccessibleName(tr("Operations, what Copy 2 would make of the picture"));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 0, Qt::AlignTop);
    layout->addWidget(m_panel, 1);
    // As wide as the truth table needs, and a little more for the hint to wrap in.
    m_panel->setFixedWidth(m_panel->truthTable()->sizeHint().width() * 3 / 2);
    setTabOrder(m_grid, m_panel->truthTable());
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_grid, &OperationGrid::selectionMoved, this,
            m_events.entry([this] { explainCurrent(); }));
    connect(m_grid, &OperationGrid::hoverMoved, this, m_events.entry([this] { explainCurrent(); }));
    connect(m_grid, &OperationGrid::chosen, this, [this](std::uint8_t index) { use(index); });
    connect(m_panel->truthTable(), &TruthTable::operationBuilt, this,
            [this](std::uint8_t index) { m_grid->select(index); });
    connect(m_panel->useButton(), &QPushButton::clicked, this, [this] { use(m_grid->selected()); });
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this,
            [this] { m_events.raise([this] { saveGrid(); }); });
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [this] { m_events.raise([this] { showHelp(); }); });
    // The pictures change inside the window's events; a shortage of memory in following them is
    // the explorer's own error, not theirs.
    connect(&m_destination, &runtime::PictureBox::changed, this,
            m_events.entry([this] { cellsOutOfDate(); }));
    connect(&m_source, &runtime::PictureBox::changed, this,
            m_events.entry([this] { cellsOutOfDate(); }));
    owner.installEventFilter(this);
}

void OperationExplorer::use(std::uint8_t index)
{
    m_events.raise([this, index] { m_codeBox.replaceAsEdit(typedCode(index)); });
}

bool OperationExplorer::eventFilter(QObject* watched, QEvent* event)
{
    return m_events
        .enter([&] {
            // The explorer belongs to its window: it goes when the program hides the window (not
            // when the desktop minimises it).
            if (watched == parent() && event->type() == QEvent::Hide && !event->spontaneous()) {
                close();
            }
            return QWidget::eventFilter(watched, event);
        })
        .value_or(false);
}

void OperationExplorer::computeCells()
{
    const gdi::Surface& surface = m_destination.canvas().surface();
    const QSize cell = m_cellSize;
    // "Copy 2" copies the rectangle of the source's inner size, in its pixels.
    const CopyInputs inputs{surface, m_destination.canvas().brush(), m_source.canvas().surface(),
                            runtime::singleToLong(m_source.ScaleWidth()),
                            runtime::singleToLong(m_source.ScaleHeight())};
    auto computed = OperationCells::compute(inputs, cell.width(), cell.height());
    if (const std::size_t* wanted = std::get_if<std::size_t>(&computed)) {
        throw runtime::RuntimeError(
            runtime::RuntimeError::Cause::OutOfMemory, runtime::RuntimeError::Code::OutOfMemory,
            tr("Memory ran out: showing all 256 operations needs %1 more. Close other programs "
               "and try again.")
                .arg(runtime::memorySize(*wanted)));
    }
    m_model.setCells(std::move(std::get<OperationCells>(computed)));
    ++m_computations;
}

// The pictures changed: the cells are computed again once the event that changed them is over,
// as an event of their own, so that a shortage of memory here is not counted against it.
void OperationExplorer::cellsOutOfDate()
{
    if (m_updateWaiting) {
        return;
    }
    QTimer::singleShot(0, this, [this] {
        m_updateWaiting = false;
        m_events.raise([this] {
            try {
                computeCells();
            } catch (const runtime::RuntimeError&) {
                // Cells of pictures that are gone would mislead: the explorer closes, and the
                // boundary reports the shortage.
                close();
                throw;
            }
        });
    });
    // Only once the update is on its way: one that could not be scheduled is asked for again
    // at the next change.
    m_updateWaiting = true;
}

void OperationExplorer::explainCurrent()
{
    const std::optional<int> hovered = m_grid->hovered();
    m_panel->explain(hovered ? std::uint8_t(*hovered) : m_grid->selected(), hovered.has_value());
}

void OperationExplorer::saveGrid()
{
    const QImage grid = m_grid->picture();
    const std::optional<runtime::Picture> picture =
        grid.isNull() ? std::nullopt : runtime::pictureFromImage(grid);
    if (!picture) {
        throw runtime::RuntimeError(
            runtime::RuntimeError::Cause::OutOfMemory, runtime::RuntimeError::Code::OutOfMemory,
            tr("Memory ran out: a picture of all 256 operations needs %1. Close other programs "
               "and try again.")
                .arg(runtime::memorySize(gdi::Surface::bytesFor(grid.width(), grid.height()))));
    }
    runtime::savePictureAs(*picture, QStringLiteral("operations.png"), this);
}

void OperationExplorer::showHelp()
{
    if (!m_help) {
        m_help = new runtime::HelpWindow(
            windowTitle(),
            tr("<p>The operation explorer shows what Copy 2 would make of the raster operation "
               "window's right-hand picture under each of the 256 raster operations, 16 by 16: "
               "the row is the operation's first hexadecimal digit, the column its second, so "
               "66 is row 6, column 6. It follows the picture after every copy and Restore "
               "image.</p>"
               "<p>Beside the grid, the selected operation (or the one under the pointer) is "
               "explained: its code, its published name, its formula and its truth table. Click "
               "a result bit of the table to change it: the grid goes to the operation with "
               "that table.</p>"
               "<p>Keys: the arrow keys move the selection; Home and End go to 00 and FF; two "
               "hexadecimal digits typed one after the other go to that operation; Enter (or a "
               "double click) puts the operation's code into the window's code box, which "
               "selects the last option; Ctrl+S saves the grid as a picture; Escape closes the "
               "explorer; F1 shows this help.</p>"),
            runtime::Program::current().aboutText(), this);
        m_help->setWindowModality(Qt::WindowModal);
    }
    m_help->open();
    m_help->raise();
    m_help->activateWindow();
}

} // namespace explorer
