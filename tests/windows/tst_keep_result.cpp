// Keeping a result and asking for help: Ctrl+C and Ctrl+S on the destination picture of both
// demonstration windows, the picture boxes' context menus, and F1 in every window.

#include "window_test_support.h"

#include <copy_window/form2.h>
#include <rop_window/form3.h>
#include <runtime/controls/picture_box.h>
#include <runtime/controls/text_box.h>
#include <runtime/core/help_window.h>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using runtime::defaultInstance;
using namespace testing_support;

namespace {

runtime::Form& open(const QString& window)
{
    runtime::Form& form = openFromMenu(window);
    QApplication::setActiveWindow(&form);
    if (!QTest::qWaitForWindowActive(&form)) {
        qWarning("%s did not become the active window", qPrintable(window));
    }
    return form;
}

runtime::PictureBox* box(runtime::Form& window, const char* name)
{
    return window.control<runtime::PictureBox>(QString::fromLatin1(name));
}

// Draws something on the window's Picture2 with its own "Copy" button, so that what it shows
// is a result and not the picture it starts with.
void makeResult(runtime::Form& window)
{
    QTest::mouseClick(window.control<runtime::CommandButton>(QStringLiteral("Command1")),
                      Qt::LeftButton);
}

// What the box shows, as a picture of its own: the box's picture shares its pixels only while
// it lives.
QImage shown(runtime::PictureBox* picture)
{
    return picture->Image().image().convertToFormat(QImage::Format_RGB32).copy();
}

} // namespace

class tst_KeepResult : public QObject {
    Q_OBJECT

private slots:
    // The save dialog starts in a folder of the test's own, never the user's pictures.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { startProgram(); }
    void cleanup() { stopProgram(); }

    void copyKeyCopiesPicture2_data();
    void copyKeyCopiesPicture2();
    void copyKeyInTheCodeBoxCopiesText();
    void saveKeyWritesPicture2_data();
    void saveKeyWritesPicture2();
    void failedSaveIsReported();
    void contextMenus_data();
    void contextMenus();
    void contextMenuTakesTheWindowsItems();
    void helpKeyShowsTheWindowsHelp_data();
    void helpKeyShowsTheWindowsHelp();
};

void tst_KeepResult::copyKeyCopiesPicture2_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("scaled copy window") << "Form2";
    QTest::newRow("raster operation window") << "Form3";
}

// Picture2 as it shows, everything drawn on it included, whatever control has the focus.
void tst_KeepResult::copyKeyCopiesPicture2()
{
    QFETCH(QString, window);
    runtime::Form& form = open(window);
    makeResult(form);
    QApplication::clipboard()->clear();
    pressKey(&form, Qt::Key_C, Qt::ControlModifier);
    const QString difference =
        differences(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                    shown(box(form, "Picture2")));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QVERIFY(reportedErrors().empty());
}

void tst_KeepResult::copyKeyInTheCodeBoxCopiesText()
{
    auto& form = static_cast<Form3&>(open(QStringLiteral("Form3")));
    makeResult(form);
    QApplication::clipboard()->clear();
    form.Text1->setFocus();
    form.Text1->selectAll();
    const QString code = form.Text1->text();
    QVERIFY(!code.isEmpty());
    pressKey(&form, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), code);
    QVERIFY(QApplication::clipboard()->image().isNull());
}

void tst_KeepResult::saveKeyWritesPicture2_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("PNG by default") << "Form2"
                                    << "result"
                                    << "result.png";
    QTest::newRow("BMP by extension") << "Form3"
                                      << "result.bmp"
                                      << "result.bmp";
}

// The save dialog suggests Picture2.png and asks before it writes; the file holds Picture2.
void tst_KeepResult::saveKeyWritesPicture2()
{
    QFETCH(QString, window);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    runtime::Form& form = open(window);
    makeResult(form);
    QTemporaryDir folder;
    answerFileDialog(&form, Qt::Key_S, [&](QFileDialog* dialog) {
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(),
                 QStringLiteral("Picture2.png"));
        enterFileName(dialog, folder.filePath(typed));
    });
    QVERIFY(reportedErrors().empty());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});
    const QString difference =
        differences(QImage(folder.filePath(written)).convertToFormat(QImage::Format_RGB32),
                    shown(box(form, "Picture2")));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// A save that fails is an error the user sees, the program runs on, and Picture2 stays.
void tst_KeepResult::failedSaveIsReported()
{
    runtime::Form& form = open(QStringLiteral("Form2"));
    makeResult(form);
    const QImage before = shown(box(form, "Picture2"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("result.gif"));
    answerFileDialog(&form, Qt::Key_S, [&](QFileDialog* dialog) { enterFileName(dialog, path); });
    QCOMPARE(reportedErrors().size(), std::size_t(1));
    QVERIFY2(reportedErrors()[0].message().contains(path),
             qPrintable(reportedErrors()[0].message()));
    QVERIFY(!reportedErrors()[0].isFault());
    QVERIFY(!program().hasEnded());
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(shown(box(form, "Picture2")), before);
}

void tst_KeepResult::contextMenus_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("withKeys");
    // The window's own items, after a separator.
    QTest::addColumn<QStringList>("windowItems");
    QTest::newRow("Form2 Picture1") << "Form2"
                                    << "Picture1" << false << QStringList();
    QTest::newRow("Form2 Picture2") << "Form2"
                                    << "Picture2" << true << QStringList();
    QTest::newRow("Form3 Picture1") << "Form3"
                                    << "Picture1" << false << QStringList();
    QTest::newRow("Form3 Picture2")
        << "Form3"
        << "Picture2" << true << QStringList{"Explore all 256 operations…"};
}

// A right click offers copying and saving that box; the menu of Picture2 shows the keys.
// "Copy picture" copies the box clicked.
void tst_KeepResult::contextMenus()
{
    QFETCH(QString, window);
    QFETCH(QString, picture);
    QFETCH(bool, withKeys);
    QFETCH(QStringList, windowItems);
    runtime::Form& form = open(window);
    makeResult(form);
    runtime::PictureBox* target = form.control<runtime::PictureBox>(picture);
    const QPoint point = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, target->mapToGlobal(point));
    QApplication::sendEvent(target, &event);
    auto* menu = target->findChild<QMenu*>();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), 2 + (windowItems.isEmpty() ? 0 : 1 + windowItems.size()));
    for (int i = 0; i < windowItems.size(); ++i) {
        QCOMPARE(actions[3 + i]->text(), windowItems[i]);
    }
    QCOMPARE(actions[0]->text(), QStringLiteral("Copy picture"));
    QCOMPARE(actions[1]->text(), QStringLiteral("Save picture as…"));
    QCOMPARE(actions[0]->shortcut(), withKeys ? QKeySequence(QKeySequence::Copy) : QKeySequence());
    QCOMPARE(actions[1]->shortcut(), withKeys ? QKeySequence(QKeySequence::Save) : QKeySequence());
    if (withKeys) {
        QVERIFY(actions[0]->isShortcutVisibleInContextMenu());
        QVERIFY(actions[1]->isShortcutVisibleInContextMenu());
    }

    QApplication::clipboard()->clear();
    actions[0]->trigger();
    menu->close();
    QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
             shown(target));
}

// A window adds its own items after the box's two.
void tst_KeepResult::contextMenuTakesTheWindowsItems()
{
    runtime::Form& form = open(QStringLiteral("Form3"));
    runtime::PictureBox* picture2 = box(form, "Picture2");
    QAction extra(QStringLiteral("Explore the operation"));
    const qsizetype before = picture2->contextActions().size();
    picture2->addContextAction(&extra);
    QCOMPARE(picture2->contextActions().size(), before + 1);
    QCOMPARE(picture2->contextActions().last(), &extra);
    const QPoint point = picture2->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, point, picture2->mapToGlobal(point));
    QApplication::sendEvent(picture2, &event);
    auto* menu = picture2->findChild<QMenu*>();
    QVERIFY(menu);
    QVERIFY(menu->actions().contains(&extra));
    menu->close();
}

void tst_KeepResult::helpKeyShowsTheWindowsHelp_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("about");
    QTest::newRow("main menu") << "Form1"
                               << "opens the two demonstrations";
    QTest::newRow("scaled copy window") << "Form2"
                                        << "Flip horizontally";
    QTest::newRow("raster operation window") << "Form3"
                                             << "in the code box it copies the text";
}

// F1 opens the window's own help with the About part; Escape closes it, and the window has
// the keyboard again.
void tst_KeepResult::helpKeyShowsTheWindowsHelp()
{
    QFETCH(QString, window);
    QFETCH(QString, about);
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
    program().setAboutText(QStringLiteral("<p>MIT licence</p>"));
    runtime::Form& form = open(window);
    pressKey(&form, Qt::Key_F1);
    runtime::HelpWindow* help = form.helpWindow();
    QVERIFY(help);
    QTRY_VERIFY(help->isVisible());
    QVERIFY2(help->text().contains(about), qPrintable(help->text()));
    QVERIFY2(help->text().contains(QStringLiteral("9.8.7")), qPrintable(help->text()));
    QVERIFY2(help->text().contains(QStringLiteral("MIT licence")), qPrintable(help->text()));
    QVERIFY(help->windowTitle().contains(form.windowTitle()));
    QApplication::setActiveWindow(help);
    QTest::keyClick(help, Qt::Key_Escape);
    QTRY_VERIFY(!help->isVisible());
    QVERIFY(form.isVisible());
    QVERIFY(reportedErrors().empty());
}

QTEST_MAIN(tst_KeepResult)
#include "tst_keep_result.moc"
