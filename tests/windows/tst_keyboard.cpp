// The program by keyboard alone: a code built in the text box with the Tab key, the focus frame on
// an option the program gave the focus to, and Return or keypad Enter pressing the focused button
// of every window as Space does, and nothing else.

#include "window_test_support.h"

#include <copy_window/form2.h>
#include <rop_window/form3.h>
#include <runtime/controls/option_array.h>

#include <QSignalSpy>
#include <QtTest>

using runtime::defaultInstance;
using namespace testing_support;

namespace {

void typeCharacter(QWidget* window, QChar c)
{
    QTest::keyClick(window->windowHandle(), c.toLatin1());
}

void makeActive(QWidget* window)
{
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window)) {
        qWarning("%s did not become the active window", qPrintable(window->objectName()));
    }
}

Form3& openRopWindow()
{
    QTest::mouseClick(defaultInstance<Form1>().Command2, Qt::LeftButton);
    Form3& window = defaultInstance<Form3>();
    makeActive(&window);
    return window;
}

QImage picture(QWidget* widget)
{
    return widget->grab().toImage();
}

// The command buttons of the three windows, by window and name.
struct Button {
    const char* window;
    const char* name;
};

constexpr Button kButtons[] = {
    {"Form1", "Command1"}, {"Form1", "Command2"}, {"Form1", "Command3"}, {"Form2", "Command1"},
    {"Form2", "Command2"}, {"Form2", "Command3"}, {"Form2", "Command4"}, {"Form2", "Command5"},
    {"Form2", "Command6"}, {"Form3", "Command1"}, {"Form3", "Command2"}, {"Form3", "Command3"},
    {"Form3", "Command4"},
};

// Opens `window` from the main menu by mouse and makes it the active window.
runtime::Form& open(const QString& window)
{
    runtime::Form& form = openFromMenu(window);
    makeActive(&form);
    return form;
}

} // namespace

class tst_Keyboard : public QObject {
    Q_OBJECT

private slots:
    void init() { startProgram(); }
    void cleanup();

    void tabBuildsACodeOneCharacterAtATime();
    void shiftTabKeepsTheCaretAndAClickPlacesIt();
    void optionFocusedByTheProgramShowsTheFocusFrame();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void enterInTheTextBoxOrOnAnOptionDoesNothing();
};

void tst_Keyboard::cleanup()
{
    const bool clean = reportedErrors().empty();
    const QString first = clean ? QString() : reportedErrors().front().message();
    stopProgram();
    QVERIFY2(clean, qPrintable(first));
}

// The first character replaces the text (everything selected); each later one comes back into
// the box with Tab from option 13, which took the focus after the edit before, and is appended.
void tst_Keyboard::tabBuildsACodeOneCharacterAtATime()
{
    Form3& window = openRopWindow();
    clickIntoText(window, window.Text1->width() - 4);
    pressKey(&window, Qt::Key_A, Qt::ControlModifier);
    const QString code = QStringLiteral("13369376");
    typeCharacter(&window, code.front());
    for (qsizetype i = 1; i < code.size(); ++i) {
        QCOMPARE(window.focusWidget(), window.Option1->Item(kTypedOption));
        pressKey(&window, Qt::Key_Tab);
        QCOMPARE(window.focusWidget(), window.Text1);
        QCOMPARE(window.Text1->selectedText(), QString());
        QCOMPARE(window.Text1->cursorPosition(), int(i));
        typeCharacter(&window, code.at(i));
        QCOMPARE(window.Text1->Text(), code.left(i + 1));
    }
    QCOMPARE(window.CurrentOpCode, code);
    QCOMPARE(window.Option1->selected(), window.Option1->Item(kTypedOption));
}

void tst_Keyboard::shiftTabKeepsTheCaretAndAClickPlacesIt()
{
    Form3& window = openRopWindow();
    // The caret moved by arrow keys stays where it is while the focus goes to "Copy 2" and back.
    clickIntoText(window, window.Text1->width() - 4);
    pressKey(&window, Qt::Key_Left);
    pressKey(&window, Qt::Key_Left);
    pressKey(&window, Qt::Key_Tab);
    QCOMPARE(window.focusWidget(), window.Command4);
    pressKey(&window, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(window.focusWidget(), window.Text1);
    QCOMPARE(window.Text1->selectedText(), QString());
    QCOMPARE(window.Text1->cursorPosition(), 5);
    typeCharacter(&window, u'0');
    QCOMPARE(window.Text1->Text(), QString("&H102089"));

    // A click at the left end puts the caret before the text.
    clickIntoText(window, 2);
    QCOMPARE(window.Text1->cursorPosition(), 0);
    typeCharacter(&window, u' ');
    QCOMPARE(window.Text1->Text(), QString(" &H102089"));
    QCOMPARE(window.CurrentOpCode, QString(" &H102089"));
}

// An option that gets the focus from the program (SetFocus: by the main menu on entry, by
// Text1's Change after an edit started with the mouse) shows the focus frame, as after Tab.
void tst_Keyboard::optionFocusedByTheProgramShowsTheFocusFrame()
{
    Form3& window = openRopWindow();
    runtime::OptionButton* first = window.Option1->Item(0);
    QCOMPARE(window.focusWidget(), first);
    const QImage focusedOnEntry = picture(first);

    clickIntoText(window, window.Text1->width() - 4);
    QCOMPARE(window.focusWidget(), window.Text1);
    QVERIFY(first->isChecked());
    QVERIFY2(picture(first) != focusedOnEntry, "option 0 looks the same with and without focus");

    typeCharacter(&window, u'5');
    runtime::OptionButton* typed = window.Option1->Item(kTypedOption);
    QCOMPARE(window.focusWidget(), typed);
    const QImage focusedAfterEdit = picture(typed);
    clickIntoText(window, window.Text1->width() - 4);
    QVERIFY(typed->isChecked());
    QVERIFY2(picture(typed) != focusedAfterEdit, "option 13 looks the same with and without focus");
}

void tst_Keyboard::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    for (const Button& button : kButtons) {
        QTest::addRow("%s %s, Return", button.window, button.name)
            << button.window << button.name << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::addRow("%s %s, keypad Enter", button.window, button.name)
            << button.window << button.name << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
}

// Each key press clicks the button once, as Space and the mouse do, and no button of any window
// is a default button.
void tst_Keyboard::enterPressesTheFocusedButton()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    runtime::Form& form = open(window);
    auto* target = form.control<runtime::CommandButton>(button);
    QVERIFY(!target->isDefault() && !target->autoDefault());
    target->setFocus(Qt::TabFocusReason);
    QSignalSpy clicks(target, &QAbstractButton::clicked);
    QSignalSpy presses(target, &QAbstractButton::pressed);

    QTest::keyPress(form.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Down while the key is held, as with Space; the click comes with the release.
    QCOMPARE(presses.count(), 1);
    QCOMPARE(clicks.count(), 0);
    QTest::keyRelease(form.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicks.count(), 1);
}

void tst_Keyboard::enterInTheTextBoxOrOnAnOptionDoesNothing()
{
    Form3& window = openRopWindow();
    std::vector<std::unique_ptr<QSignalSpy>> clicks;
    for (auto* button : {window.Command1, window.Command2, window.Command3, window.Command4}) {
        clicks.push_back(std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
    }
    const QImage picture2 = window.Picture2->Image().image().copy();
    QSignalSpy selections(window.Option1->Item(5), &QAbstractButton::toggled);

    clickIntoText(window, window.Text1->width() - 4);
    pressKey(&window, Qt::Key_Return);
    pressKey(&window, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(window.focusWidget(), window.Text1);
    QCOMPARE(window.Text1->Text(), QString("&H10289"));

    window.Option1->Item(5)->setFocus(Qt::TabFocusReason);
    pressKey(&window, Qt::Key_Return);
    pressKey(&window, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(window.focusWidget(), window.Option1->Item(5));
    QCOMPARE(selections.count(), 0);

    QCOMPARE(window.Option1->selected(), window.Option1->Item(0));
    QCOMPARE(window.CurrentOpCode, QString("5570569"));
    for (const auto& spy : clicks) {
        QCOMPARE(spy->count(), 0);
    }
    QCOMPARE(visibleWindows(), QStringList{"Form3"});
    QCOMPARE(window.Picture2->Image().image(), picture2);
}

QTEST_MAIN(tst_Keyboard)
#include "tst_keyboard.moc"
