// The operation explorer of the raster operation window: its cells against what "Copy 2" really
// paints, choosing an operation by keyboard and by its truth table, the cells following
// Picture2, what a screen reader is told, and the explorer's life beside its window.

#include "window_test_support.h"

#include <explorer/operation_explorer.h>
#include <explorer/operation_grid.h>
#include <explorer/operation_panel.h>
#include <explorer/truth_table.h>
#include <rop_window/form3.h>
#include <runtime/controls/option_array.h>

#include <gdi/reduction.h>

#include <runtime/core/help_window.h>

#include <QAccessible>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cstdint>
#include <vector>

using explorer::OperationExplorer;
using runtime::defaultInstance;
using namespace testing_support;

namespace {

void makeActive(QWidget* window)
{
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window)) {
        qWarning("%s did not become the active window", qPrintable(window->windowTitle()));
    }
}

Form3& openRopWindow()
{
    QTest::mouseClick(defaultInstance<Form1>().Command2, Qt::LeftButton);
    Form3& window = defaultInstance<Form3>();
    makeActive(&window);
    return window;
}

// Ctrl+E in the raster operation window, as a person presses it.
OperationExplorer* pressCtrlE(Form3& window)
{
    QTest::keyClick(window.windowHandle(), Qt::Key_E, Qt::ControlModifier);
    OperationExplorer* opened = OperationExplorer::of(window);
    if (opened) {
        makeActive(opened);
    }
    return opened;
}

QImage imageOf(const gdi::Surface& surface)
{
    return QImage(reinterpret_cast<const uchar*>(surface.bits()), surface.width(), surface.height(),
                  qsizetype(surface.bytesPerLine()), QImage::Format_RGB32)
        .copy();
}

// The cells now, once the recomputation that a change of Picture2 schedules has run.
QImage cellsAfterChanges(const OperationExplorer& opened)
{
    QCoreApplication::processEvents();
    return imageOf(opened.model().cells()->grid());
}

} // namespace

class tst_Explorer : public QObject {
    Q_OBJECT

private slots:
    // The save dialog starts in a folder of the test's own, never the user's pictures.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { startProgram(); }
    void cleanup() { stopProgram(); }

    void cellIsTheReductionOfCopy2_data();
    void cellIsTheReductionOfCopy2();
    void keysChooseAnOperationForTheWindow_data();
    void keysChooseAnOperationForTheWindow();
    void truthTableBuildsTheOperation_data();
    void truthTableBuildsTheOperation();
    void cellsFollowPicture2OncePerChange();
    void readerHearsCellNames();
    void readerIsToldTheSelection();
    void belongsToTheWindow();
    void pictureMenuOpensIt();
    void ctrlSSavesTheGrid();
    void helpKeyExplainsIt();
};

void tst_Explorer::cellIsTheReductionOfCopy2_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("operation");
    // One operation of each operand alone: the cell must take S from Picture1, P from
    // Picture2's hatch aligned to Picture2, and D from Picture2's persistent image.
    QTest::newRow("source: vbSrcCopy") << 8 << 0xCC;
    QTest::newRow("pattern: vbPatCopy") << 4 << 0xF0;
    QTest::newRow("destination: vbDstInvert") << 0 << 0x55;
    // All three, after a copy has changed Picture2 away from its picture.
    QTest::newRow("all three: vbPatPaint") << 6 << 0xFB;
}

// A cell shows the reduction of what "Copy 2" then really paints into Picture2 under its
// operation, pixel for pixel.
void tst_Explorer::cellIsTheReductionOfCopy2()
{
    QFETCH(int, option);
    QFETCH(int, operation);
    Form3& window = openRopWindow();
    OperationExplorer* opened = pressCtrlE(window);
    QVERIFY(opened);
    const std::optional<gdi::Surface> cell = opened->model().cells()->cell(std::uint8_t(operation));
    QVERIFY(cell);

    window.Option1->Item(option)->SetFocus();
    QTest::mouseClick(window.Command4, Qt::LeftButton);
    const gdi::Surface& painted = window.Picture2->canvas().surface();
    std::optional<gdi::Reduction> reduction =
        gdi::Reduction::create(painted.width(), painted.height(), cell->width(), cell->height());
    QVERIFY(reduction);
    gdi::Surface expected(cell->width(), cell->height());
    reduction->reduce(painted, expected, 0, 0);
    const QString difference = differences(imageOf(*cell), imageOf(expected));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QVERIFY(reportedErrors().empty());
}

void tst_Explorer::keysChooseAnOperationForTheWindow_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("code");
    QTest::newRow("two digits, named") << QList<int>{Qt::Key_6, Qt::Key_6} << 0x66 << "&H660046";
    QTest::newRow("two digits, no name") << QList<int>{Qt::Key_0, Qt::Key_1} << 0x01 << "&H010000";
    QTest::newRow("letters for digits") << QList<int>{Qt::Key_A, Qt::Key_C} << 0xAC << "&HAC0000";
    QTest::newRow("End") << QList<int>{Qt::Key_End} << 0xFF << "&HFF0062";
    QTest::newRow("arrows from Home")
        << QList<int>{Qt::Key_End, Qt::Key_Home, Qt::Key_Down, Qt::Key_Right} << 0x11 << "&H1100A6";
    QTest::newRow("published code with an empty operation byte")
        << QList<int>{Qt::Key_Home} << 0x00 << "&H42";
}

// Keys select the operation; Enter writes its code into Text1 as a person would type it, and
// the window's own rule then selects option 13 and takes the text as the code in effect.
void tst_Explorer::keysChooseAnOperationForTheWindow()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, operation);
    QFETCH(QString, code);
    Form3& window = openRopWindow();
    OperationExplorer* opened = pressCtrlE(window);
    QVERIFY(opened);
    for (int key : keys) {
        pressKey(opened, Qt::Key(key));
    }
    QCOMPARE(int(opened->grid().selected()), operation);
    QCOMPARE(int(opened->panel().explained()), operation);
    pressKey(opened, Qt::Key_Return);
    QCOMPARE(window.Text1->Text(), code);
    QCOMPARE(window.Option1->selected(), window.Option1->Item(kTypedOption));
    QCOMPARE(window.CurrentOpCode, code);
    // The edit went the user's way: Ctrl+Z in the box would take it back.
    QCOMPARE(window.Text1->history().undoSteps(), 1);
    QVERIFY(OperationExplorer::of(window));
    QVERIFY(reportedErrors().empty());
}

void tst_Explorer::truthTableBuildsTheOperation_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("results");
    QTest::addColumn<int>("operation");
    // Results clicked, each as p * 4 + s * 2 + d.
    QTest::newRow("SRCINVERT, P S D = 1 0 0 set") << 0x66 << QList<int>{4} << 0x76;
    QTest::newRow("SRCINVERT, P S D = 1 1 0 cleared") << 0x66 << QList<int>{6} << 0x26;
    QTest::newRow("from BLACKNESS, S & D built") << 0x00 << QList<int>{7, 3} << 0x88;
    QTest::newRow("toggled twice") << 0x5A << QList<int>{0, 0} << 0x5A;
}

// Each click on a result bit toggles it and selects the operation with that truth table.
void tst_Explorer::truthTableBuildsTheOperation()
{
    QFETCH(int, start);
    QFETCH(QList<int>, results);
    QFETCH(int, operation);
    Form3& window = openRopWindow();
    OperationExplorer* opened = pressCtrlE(window);
    QVERIFY(opened);
    opened->grid().select(std::uint8_t(start));
    for (int bit : results) {
        QTest::mouseClick(
            opened->panel().truthTable()->resultButton((bit >> 2) & 1, (bit >> 1) & 1, bit & 1),
            Qt::LeftButton);
    }
    QCOMPARE(int(opened->grid().selected()), operation);
    for (int bit = 0; bit < 8; ++bit) {
        QToolButton* result =
            opened->panel().truthTable()->resultButton((bit >> 2) & 1, (bit >> 1) & 1, bit & 1);
        QCOMPARE(result->text(), QString::number((operation >> bit) & 1));
    }
}

// A copy changes the cells and "Restore image" brings them back; each change is computed once,
// and repainting the grid computes nothing.
void tst_Explorer::cellsFollowPicture2OncePerChange()
{
    Form3& window = openRopWindow();
    OperationExplorer* opened = pressCtrlE(window);
    QVERIFY(opened);
    const QImage first = imageOf(opened->model().cells()->grid());
    QCOMPARE(opened->computations(), 1);

    window.Option1->Item(8)->SetFocus();
    QTest::mouseClick(window.Command4, Qt::LeftButton);
    const QImage copied = cellsAfterChanges(*opened);
    QCOMPARE(opened->computations(), 2);
    QVERIFY(copied != first);

    opened->grid().viewport()->repaint();
    opened->repaint();
    QCOMPARE(opened->computations(), 2);

    QTest::mouseClick(window.Command3, Qt::LeftButton);
    const QImage restored = cellsAfterChanges(*opened);
    QCOMPARE(opened->computations(), 3);
    QVERIFY(restored != copied);
    // The restore picture is the picture the window opened with.
    QVERIFY(restored == first);
    QVERIFY(reportedErrors().empty());
}

namespace {

std::vector<std::pair<QAccessible::Event, int>>& accessibleEvents()
{
    static std::vector<std::pair<QAccessible::Event, int>> events;
    return events;
}

void recordAccessibleEvent(QAccessibleEvent* event)
{
    accessibleEvents().emplace_back(event->type(), event->child());
}

} // namespace

// Every cell has a name a reader says: index, published name, formula.
void tst_Explorer::readerHearsCellNames()
{
    Form3& window = openRopWindow();
    OperationExplorer* opened = pressCtrlE(window);
    QVERIFY(opened);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&opened->grid());
    QVERIFY(grid && grid->tableInterface());
    QAccessibleTableInterface* table = grid->tableInterface();
    QCOMPARE(table->rowCount(), 16);
    QCOMPARE(table->columnCount(), 16);
    QCOMPARE(table->cellAt(6, 6)->text(QAccessible::Name), QString("66, SRCINVERT, S ^ D"));
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QString("00, BLACKNESS, 0"));
    QCOMPARE(table->cellAt(9, 6)->text(QAccessible::Name), QString("96, P ^ S ^ D"));
}

// Moving the selection tells a reader which cell it is on.
void tst_Explorer::readerIsToldTheSelection()
{
    Form3& window = openRopWindow();
    OperationExplorer* opened = pressCtrlE(window);
    QVERIFY(opened);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&opened->grid());
    QVERIFY(grid && grid->tableInterface());
    // The reader's events name a cell by its place among the table's children.
    const int cell66 = grid->indexOfChild(grid->tableInterface()->cellAt(6, 6));

    accessibleEvents().clear();
    const QAccessible::UpdateHandler previous =
        QAccessible::installUpdateHandler(recordAccessibleEvent);
    QAccessible::setActive(true);
    if (!QAccessible::isActive()) {
        QAccessible::installUpdateHandler(previous);
        if (qEnvironmentVariableIntValue("ROPDEMO_REQUIRE_ACCESSIBILITY")) {
            QFAIL("Accessibility is not active, though the accessibility bus was started");
        }
        QSKIP("This platform passes no accessibility events on (the offscreen one has no "
              "accessibility bridge)");
    }
    pressKey(opened, Qt::Key_6);
    pressKey(opened, Qt::Key_6);
    QAccessible::installUpdateHandler(previous);
    QAccessible::setActive(false);
    const auto told = [](QAccessible::Event type, int child) {
        return std::find(accessibleEvents().begin(), accessibleEvents().end(),
                         std::pair(type, child)) != accessibleEvents().end();
    };
    QVERIFY(told(QAccessible::Focus, cell66));
    QVERIFY(told(QAccessible::SelectionAdd, cell66) || told(QAccessible::Selection, cell66));
}

// Opening twice brings the open explorer forward; Escape closes it, and so does leaving the
// window; the window's layout and focus order are untouched by it.
void tst_Explorer::belongsToTheWindow()
{
    Form3& window = openRopWindow();
    OperationExplorer* opened = pressCtrlE(window);
    QVERIFY(opened);
    QVERIFY(opened->isVisible());
    makeActive(&window);
    QCOMPARE(pressCtrlE(window), opened);
    QCOMPARE(window.findChildren<OperationExplorer*>().size(), qsizetype(1));
    QCOMPARE(QApplication::activeWindow(), opened);

    pressKey(opened, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!OperationExplorer::of(window));

    makeActive(&window);
    QPointer<OperationExplorer> again = pressCtrlE(window);
    QVERIFY(again);
    QTest::mouseClick(exitButtonOf(window), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(again.isNull());
    QCOMPARE(visibleWindows(), QStringList{"Form1"});
    QVERIFY(reportedErrors().empty());
}

// Picture2's context menu offers the explorer, with its key.
void tst_Explorer::pictureMenuOpensIt()
{
    Form3& window = openRopWindow();
    QAction* explore = window.Picture2->contextActions().last();
    QCOMPARE(explore->text(), QString("Explore all 256 operations…"));
    QCOMPARE(explore->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    explore->trigger();
    QVERIFY(OperationExplorer::of(window));
    QVERIFY(reportedErrors().empty());
}

// Ctrl+S saves the grid with its labels as one PNG: each cell's picture in its place.
void tst_Explorer::ctrlSSavesTheGrid()
{
    Form3& window = openRopWindow();
    OperationExplorer* opened = pressCtrlE(window);
    QVERIFY(opened);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("all.png"));
    answerFileDialog(opened, Qt::Key_S, [&](QFileDialog* dialog) {
        QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(),
                 QStringLiteral("operations.png"));
        enterFileName(dialog, path);
    });
    QVERIFY2(reportedErrors().empty(),
             reportedErrors().empty() ? "" : reportedErrors().front().what());
    const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
    const QImage grid = opened->grid().picture().convertToFormat(QImage::Format_RGB32);
    QVERIFY(!grid.isNull());
    const QString difference = differences(saved, grid);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // Each cell's picture is in its place: a point near a cell's bottom-right corner, clear of
    // the index label at the top-left of an operation without a name, shows the cell's pixel
    // there (to within a pixel where a display scale puts the cell's edge between two).
    const auto& cells = *opened->model().cells();
    // Cells lie 16 across in the toolkit's logical pixels; the picture is in screen pixels.
    const QSizeF cellArea = grid.deviceIndependentSize() / 16.0;
    const qreal ratio = grid.devicePixelRatio();
    for (int index : {0x01, 0x67, 0xCD, 0xF1}) {
        const std::optional<gdi::Surface> cell = cells.cell(std::uint8_t(index));
        QVERIFY(cell);
        const QPointF inCell(0.8 * cellArea.width(), 0.8 * cellArea.height());
        const QPointF corner((index % 16) * cellArea.width(), (index / 16) * cellArea.height());
        const QRgb shown = saved.pixel(((corner + inCell) * ratio).toPoint());
        // The cell's picture starts a margin of one logical pixel inside its area.
        const QPoint inPicture = ((inCell - QPointF(1, 1)) * ratio).toPoint();
        bool found = false;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                found |= QRgb(cell->pixel(inPicture.x() + dx, inPicture.y() + dy)) == shown;
            }
        }
        QVERIFY2(found, qPrintable(QString("cell %1").arg(index, 2, 16)));
    }
}

// F1 opens the explorer's own help, which names its keys.
void tst_Explorer::helpKeyExplainsIt()
{
    Form3& window = openRopWindow();
    OperationExplorer* opened = pressCtrlE(window);
    QVERIFY(opened);
    pressKey(opened, Qt::Key_F1);
    QVERIFY(opened->helpWindow());
    QTRY_VERIFY(opened->helpWindow()->isVisible());
    const QString text = opened->helpWindow()->text();
    QVERIFY2(text.contains("two hexadecimal digits"), qPrintable(text));
    QVERIFY2(text.contains("Ctrl+S saves the grid"), qPrintable(text));
}

QTEST_MAIN(tst_Explorer)
#include "tst_explorer.moc"
