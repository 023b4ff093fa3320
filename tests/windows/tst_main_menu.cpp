// The main menu: start-up, layout, and the moves between the three windows.

#include "window_test_support.h"

#include <copy_window/form2.h>
#include <rop_window/form3.h>
#include <runtime/controls/option_array.h>
#include <runtime/core/twips.h>
#include <support/described_layout.h>

#include <QFontInfo>
#include <QScreen>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

using runtime::defaultInstance;
using namespace testing_support;

namespace {

// The two windows the main menu opens, by the caption of the button that opens each.
void demonstrationWindows_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("Copy") << "Form2";
    QTest::newRow("Copy & OpCode") << "Form3";
}

} // namespace

class tst_MainMenu : public QObject {
    Q_OBJECT

private slots:
    void init() { startProgram(); }
    void cleanup() { stopProgram(); }

    void startsOnTheMainMenu();
    void layoutFollowsTheDescriptionAtTheScreensDpi_data();
    void layoutFollowsTheDescriptionAtTheScreensDpi();
    void tabCyclesThroughTheButtons();
    void buttonsMoveBetweenWindows_data();
    void buttonsMoveBetweenWindows();
    void demonstrationWindowsLoadOnceAndKeepTheirState();
    void copyAndOpCodeSelectsOptionZeroOnEveryEntry();
    void demonstrationWindowsOpenCentredAndStayWhereMoved_data();
    void demonstrationWindowsOpenCentredAndStayWhereMoved();
    void exitEndsTheProgramWithHiddenWindowsLoaded();
    void titleBarCloseActsLikeExit_data();
    void titleBarCloseActsLikeExit();
};

void tst_MainMenu::startsOnTheMainMenu()
{
    Form1& menu = defaultInstance<Form1>();
    QCOMPARE(visibleWindows(), QStringList{"Form1"});
    QCOMPARE(menu.windowTitle(), QString("Form1"));
    QVERIFY(menu.isLoaded());
    QCOMPARE(menu.focusWidget(), menu.Command1);
    QCOMPARE(menu.Command1->text(), QString("Copy"));
    QCOMPARE(menu.Command2->text(), QString("Copy & OpCode"));
    QCOMPARE(menu.Command3->text(), QString("Exit"));

    // "Times New Roman" resolves to its metric twin; the captions are bold 12 point.
    const QFontInfo font(menu.Command1->font());
    QVERIFY2(font.family().contains("Liberation Serif") || font.family() == "Times New Roman",
             qPrintable(font.family()));
    QCOMPARE(font.bold(), true);
    QCOMPARE(menu.Command1->font().pointSizeF(), 12.0);
    QVERIFY(reportedErrors().empty());
}

void tst_MainMenu::layoutFollowsTheDescriptionAtTheScreensDpi_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main menu") << "Form1";
    QTest::newRow("scaled copy") << "Form2";
    QTest::newRow("raster operations") << "Form3";
}

// Each window as its description places it at the screen's real density (its DPI times its screen
// pixel ratio), in screen pixels: the client area and every
// control at the description's twips rounded to the nearest pixel, each value on its own (15 twips
// a pixel at 96 DPI and 10 at 144, where most values fall between pixels and truncating them would
// show), every control inside the client area, no two overlapping, and the focus chain through
// the controls that take the focus in the order of their tab indices.
void tst_MainMenu::layoutFollowsTheDescriptionAtTheScreensDpi()
{
    QFETCH(QString, window);
    checkScreenDensity();
    const double dpi = screenDpi();
    QCOMPARE(runtime::twipsPerPixel(), 1440.0 / dpi);
    // At a fractional screen pixel ratio Qt places widgets at whole logical pixels, so a size or
    // position may be a screen pixel off; picture boxes, whose surfaces are screen pixels, never.
    const double ratio = runtime::screenPixelRatio();
    const int slack = ratio == 1.0 ? 0 : 1;
    const auto onScreen = [ratio](const QRect& logical) {
        const auto pixels = [ratio](int value) { return int(std::lround(value * ratio)); };
        return QRect(pixels(logical.x()), pixels(logical.y()), pixels(logical.width()),
                     pixels(logical.height()));
    };
    const auto near = [](const QRect& a, const QRect& b, int by) {
        return std::abs(a.x() - b.x()) <= by && std::abs(a.y() - b.y()) <= by &&
               std::abs(a.width() - b.width()) <= by && std::abs(a.height() - b.height()) <= by;
    };

    runtime::Form& form = openFromMenu(window);
    QVERIFY(form.isVisible());
    const DescribedWindow& description = describedWindow(window);
    const QSize client = describedClientSize(description, dpi);
    QCOMPARE(form.screenSize(), client);
    QVERIFY(near(onScreen(form.rect()), QRect(QPoint(0, 0), client), slack));

    const auto show = [](const QRect& r) {
        return QStringLiteral("%1 x %2 at (%3, %4)")
            .arg(r.width())
            .arg(r.height())
            .arg(r.x())
            .arg(r.y());
    };
    std::vector<std::pair<QString, QRect>> placed;
    std::map<int, QWidget*> focusOrder;
    for (const DescribedControl& control : description.controls) {
        const QString label = QString::fromLatin1(control.label);
        // The members of an option array lie in its group; their places are the window's.
        auto* widget = form.findChild<QWidget*>(label);
        QVERIFY2(widget, qPrintable(label));
        const QRect rect(widget->mapTo(&form, QPoint(0, 0)), widget->size());
        const QRect expected = describedRect(control, dpi);
        if (auto* box = qobject_cast<runtime::PictureBox*>(widget)) {
            // The box's border, two screen pixels around what it shows.
            const QRect shown = box->innerScreenRect().adjusted(-2, -2, 2, 2);
            QVERIFY2(shown.size() == expected.size() && near(shown, expected, slack),
                     qPrintable(label + QStringLiteral(" is ") + show(shown) +
                                QStringLiteral(", expected ") + show(expected)));
        } else {
            QVERIFY2(near(onScreen(rect), expected, slack),
                     qPrintable(label + QStringLiteral(" is ") + show(onScreen(rect)) +
                                QStringLiteral(", expected ") + show(expected)));
        }
        QVERIFY2(form.rect().contains(rect), qPrintable(label + " reaches outside the window"));
        for (const auto& [other, otherRect] : placed) {
            QVERIFY2(!rect.intersects(otherRect), qPrintable(label + " overlaps " + other));
        }
        placed.emplace_back(label, rect);
        if (widget->focusPolicy() & Qt::TabFocus) {
            focusOrder[int(placed.size())] = widget;
        }
    }

    // Other widgets (the window, parts of a control) may lie between the controls in the chain.
    const auto isControl = [&focusOrder](QWidget* w) {
        return std::any_of(focusOrder.begin(), focusOrder.end(),
                           [w](const auto& entry) { return entry.second == w; });
    };
    QWidget* previous = nullptr;
    for (const auto& [tabIndex, widget] : focusOrder) {
        if (previous) {
            QWidget* next = previous->nextInFocusChain();
            while (next != previous && !isControl(next)) {
                next = next->nextInFocusChain();
            }
            QVERIFY2(next == widget,
                     qPrintable(QStringLiteral("after %1 the focus goes to %2, not to %3")
                                    .arg(previous->objectName(), next->objectName(),
                                         widget->objectName())));
        }
        previous = widget;
    }
}

void tst_MainMenu::tabCyclesThroughTheButtons()
{
    Form1& menu = defaultInstance<Form1>();
    QApplication::setActiveWindow(&menu);
    QVERIFY(QTest::qWaitForWindowActive(&menu));
    const std::vector<QWidget*> expected{menu.Command2, menu.Command3, menu.Command1};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void tst_MainMenu::buttonsMoveBetweenWindows_data()
{
    demonstrationWindows_data();
}

void tst_MainMenu::buttonsMoveBetweenWindows()
{
    QFETCH(QString, window);
    Form1& menu = defaultInstance<Form1>();
    runtime::Form& shown = openFromMenu(window);
    QCOMPARE(visibleWindows(), QStringList{window});

    // Each demonstration window's "Exit" brings back the one main menu.
    QTest::mouseClick(exitButtonOf(shown), Qt::LeftButton);
    QCOMPARE(visibleWindows(), QStringList{"Form1"});
    QCOMPARE(&defaultInstance<Form1>(), &menu);
    QVERIFY(shown.isLoaded());
    QVERIFY(reportedErrors().empty());
}

void tst_MainMenu::demonstrationWindowsLoadOnceAndKeepTheirState()
{
    Form1& menu = defaultInstance<Form1>();
    QTest::mouseClick(menu.Command2, Qt::LeftButton);
    Form3& window = defaultInstance<Form3>();
    window.Text1->setText("typed before leaving");
    QTest::mouseClick(window.Command2, Qt::LeftButton);

    QTest::mouseClick(menu.Command2, Qt::LeftButton);
    QCOMPARE(&defaultInstance<Form3>(), &window);
    QCOMPARE(window.Text1->Text(), QString("typed before leaving"));
    QCOMPARE(visibleWindows(), QStringList{"Form3"});
}

void tst_MainMenu::copyAndOpCodeSelectsOptionZeroOnEveryEntry()
{
    Form1& menu = defaultInstance<Form1>();
    QTest::mouseClick(menu.Command2, Qt::LeftButton);
    Form3& window = defaultInstance<Form3>();
    QCOMPARE(window.Option1->selected(), window.Option1->Item(0));
    QCOMPARE(window.focusWidget(), window.Option1->Item(0));

    // Another choice is undone by the next entry; an unchanged one stays selected.
    for (int chosen : {8, 0}) {
        window.Option1->Item(chosen)->SetFocus();
        QTest::mouseClick(window.Command2, Qt::LeftButton);
        QTest::mouseClick(menu.Command2, Qt::LeftButton);
        QCOMPARE(window.Option1->selected(), window.Option1->Item(0));
    }
    QVERIFY(reportedErrors().empty());
}

void tst_MainMenu::demonstrationWindowsOpenCentredAndStayWhereMoved_data()
{
    demonstrationWindows_data();
}

// The first showing centres the whole window, frame included (the offscreen platform draws one of
// 2 pixels), on the screen's available area; a window moved since stays where it was put.
void tst_MainMenu::demonstrationWindowsOpenCentredAndStayWhereMoved()
{
    QFETCH(QString, window);
    runtime::Form& form = openFromMenu(window);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = form.frameGeometry();
    QVERIFY2(std::abs(2 * (frame.x() - area.x()) - (area.width() - frame.width())) <= 1 &&
                 std::abs(2 * (frame.y() - area.y()) - (area.height() - frame.height())) <= 1,
             qPrintable(QStringLiteral("%1 x %2 at (%3, %4) on %5 x %6")
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(area.width())
                            .arg(area.height())));

    const QPoint moved = frame.topLeft() + QPoint(-37, 41);
    form.move(moved);
    QTest::mouseClick(exitButtonOf(form), Qt::LeftButton);
    QCOMPARE(&openFromMenu(window), &form);
    QVERIFY(form.isVisible());
    QCOMPARE(form.pos(), moved);
}

void tst_MainMenu::exitEndsTheProgramWithHiddenWindowsLoaded()
{
    Form1& menu = defaultInstance<Form1>();
    for (auto* button : {menu.Command1, menu.Command2}) {
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(program().windows().existing().back()->control<runtime::CommandButton>(
                              button == menu.Command1 ? "Command4" : "Command2"),
                          Qt::LeftButton);
    }
    QCOMPARE(program().windows().existing().size(), std::size_t(3));

    QTest::mouseClick(menu.Command3, Qt::LeftButton);
    QVERIFY(program().hasEnded());
    QCOMPARE(program().exitCode(), 0);
    QVERIFY(visibleWindows().isEmpty());

    // Nothing runs once the program has ended.
    menu.Command1->click();
    QVERIFY(visibleWindows().isEmpty());
}

void tst_MainMenu::titleBarCloseActsLikeExit_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("visibleAfter");
    QTest::addColumn<bool>("ended");
    QTest::newRow("main menu ends the program") << "Form1" << QStringList{} << true;
    QTest::newRow("scaled copy returns") << "Form2" << QStringList{"Form1"} << false;
    QTest::newRow("raster operations return") << "Form3" << QStringList{"Form1"} << false;
}

void tst_MainMenu::titleBarCloseActsLikeExit()
{
    QFETCH(QString, window);
    QFETCH(QStringList, visibleAfter);
    QFETCH(bool, ended);
    runtime::Form& form = openFromMenu(window);
    QVERIFY(form.isVisible());

    form.close();
    QCOMPARE(visibleWindows(), visibleAfter);
    QCOMPARE(program().hasEnded(), ended);
    // A closed demonstration window stays loaded and can be shown again.
    QVERIFY(form.isLoaded());
    QVERIFY(reportedErrors().empty());
}

QTEST_MAIN(tst_MainMenu)
#include "tst_main_menu.moc"
