// Events: nesting (Show runs Load, SetFocus runs Click), user edits and Change, and what the
// event boundary does with the errors that reach it.

#include <runtime/controls/command_button.h>
#include <runtime/controls/option_array.h>
#include <runtime/controls/text_box.h>
#include <runtime/core/default_instances.h>
#include <runtime/core/form.h>
#include <runtime/core/program.h>
#include <runtime/text/conversions.h>
#include <support/quiet_offscreen.h>

#include <QClipboard>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <new>
#include <optional>

namespace {

QString g_descriptionFile;

const char* const kDescription = R"({
    "name": "EventsForm", "caption": "Events", "clientWidth": 4800, "clientHeight": 3600,
    "font": {"name": "Times New Roman", "size": 12},
    "controls": [
        {"kind": "OptionButton", "name": "Option1", "index": 0, "caption": "zero",
         "left": 120, "top": 120, "width": 1500, "height": 372, "tabIndex": 0},
        {"kind": "OptionButton", "name": "Option1", "index": 1, "caption": "one",
         "left": 120, "top": 600, "width": 1500, "height": 372, "tabIndex": 1},
        {"kind": "TextBox", "name": "Text1", "text": "stored",
         "left": 120, "top": 1200, "width": 2400, "height": 396, "tabIndex": 2},
        {"kind": "CommandButton", "name": "Command1", "caption": "Go",
         "left": 120, "top": 1800, "width": 1200, "height": 492, "tabIndex": 3}
    ]
})";

// A window whose handlers write what happens into a log.
class EventsForm : public runtime::Form {
public:
    static QString className() { return QStringLiteral("EventsForm"); }
    EventsForm() : Form(g_descriptionFile) {}

    runtime::OptionArray* Option1 = nullptr;
    runtime::TextBox* Text1 = nullptr;
    runtime::CommandButton* Command1 = nullptr;

    QStringList log;
    std::function<void()> command;
    bool clickFails = false;
    bool clickRunsOutOfMemory = false;

protected:
    void bindControls() override
    {
        Option1 = controlArray(QStringLiteral("Option1"));
        Text1 = control<runtime::TextBox>(QStringLiteral("Text1"));
        Command1 = control<runtime::CommandButton>(QStringLiteral("Command1"));
        Option1->onClick([this](std::int16_t index) {
            log << QStringLiteral("Click %1").arg(index);
            if (clickFails) {
                runtime::textToLong(QStringLiteral("not a number"));
            }
            if (clickRunsOutOfMemory) {
                throw std::bad_alloc();
            }
        });
        Text1->onChange([this] { log << QStringLiteral("Change %1").arg(Text1->Text()); });
        Command1->onClick([this] { command(); });
    }
    void Load() override { log << QStringLiteral("Load"); }
};

} // namespace

class tst_Events : public QObject {
    Q_OBJECT

private:
    EventsForm& form() { return runtime::defaultInstance<EventsForm>(); }
    runtime::Program& program() { return *m_program; }
    std::unique_ptr<runtime::Program> m_program;
    std::vector<runtime::RuntimeError> m_reported;
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        g_descriptionFile = m_dir.filePath("events.json");
        QFile file(g_descriptionFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kDescription);
        file.close();
        testing_support::silenceOffscreenNoise();
    }
    // Each case runs a program of its own, which ends with the case.
    void init()
    {
        m_program.reset();
        m_program = std::make_unique<runtime::Program>();
        m_reported.clear();
        program().errors().setPresenter(
            [this](const runtime::RuntimeError& error) { m_reported.push_back(error); });
        runtime::registerWindowClass<EventsForm>();
        program().events().raise([] { runtime::defaultInstance<EventsForm>().Show(); });
    }
    void cleanup() { m_program.reset(); }

    void showLoadsOnceThenOnlyShows()
    {
        QCOMPARE(form().log, QStringList{"Load"});
        form().Hide();
        form().Show();
        QCOMPARE(form().log, QStringList{"Load"});
    }

    void setFocusRunsClickInsideTheCallOnlyWhenItSelects()
    {
        form().command = [this] {
            form().log << "before";
            form().Option1->Item(1)->SetFocus();
            form().log << "between";
            form().Option1->Item(1)->SetFocus();
            form().log << "after";
        };
        form().log.clear();
        QTest::mouseClick(form().Command1, Qt::LeftButton);
        QCOMPARE(form().log, (QStringList{"before", "Click 1", "between", "after"}));
        QCOMPARE(form().focusWidget(), form().Option1->Item(1));
        QCOMPARE(form().Option1->selected(), form().Option1->Item(1));
    }

    void userSelectionRaisesClickWithTheIndex()
    {
        form().log.clear();
        QTest::mouseClick(form().Option1->Item(1), Qt::LeftButton, {}, QPoint(6, 10));
        QTest::mouseClick(form().Option1->Item(1), Qt::LeftButton, {}, QPoint(6, 10));
        QTest::mouseClick(form().Option1->Item(0), Qt::LeftButton, {}, QPoint(6, 10));
        QCOMPARE(form().log, (QStringList{"Click 1", "Click 0"}));
    }

    // A window without an exit button of its own is hidden by its close button; with no window
    // left on screen, the program ends.
    void closingTheLastWindowEndsTheProgram()
    {
        QVERIFY(form().isVisible());
        // Hidden, not closed: the window keeps what it holds.
        QVERIFY(!form().close());
        QVERIFY(!form().isVisible());
        QVERIFY(program().hasEnded());
        QCOMPARE(program().exitCode(), 0);
        QVERIFY(m_reported.empty());
    }

    // An array may go before its buttons; selecting one of them afterwards runs no Click.
    void anArrayThatIsGoneRunsNoClick()
    {
        QWidget window;
        auto array = std::make_unique<runtime::OptionArray>(QStringLiteral("Loose"),
                                                            program().events(), &window);
        auto* first = new runtime::OptionButton(0, array->group());
        auto* second = new runtime::OptionButton(1, array->group());
        int clicks = 0;
        array->add(first);
        array->add(second);
        array->onClick([&clicks](std::int16_t) { ++clicks; });
        second->setChecked(true);
        QCOMPARE(clicks, 1);
        array.reset();
        first->setChecked(true);
        QCOMPARE(clicks, 1);
        QVERIFY(m_reported.empty());
    }

    void aMissingArrayMemberIsSubscriptOutOfRange()
    {
        form().command = [this] { form().Option1->Item(2)->SetFocus(); };
        QTest::mouseClick(form().Command1, Qt::LeftButton);
        QCOMPARE(m_reported.size(), std::size_t(1));
        QCOMPARE(m_reported[0].code(), runtime::RuntimeError::Code::SubscriptOutOfRange);
        QVERIFY(program().hasEnded());
        QCOMPARE(program().exitCode(), 1);
    }

    void changeFollowsEachUserEditButNotStoredText()
    {
        QCOMPARE(form().Text1->Text(), QString("stored"));
        form().log.clear();
        form().Text1->setText("set by the program");
        QVERIFY(form().log.isEmpty());

        form().Text1->selectAll();
        QTest::keyClicks(form().Text1, "ab");
        QTest::keyClick(form().Text1, Qt::Key_Backspace);
        QGuiApplication::clipboard()->setText("pasted whole");
        form().Text1->selectAll();
        form().Text1->paste();
        QCOMPARE(form().log,
                 (QStringList{"Change a", "Change ab", "Change a", "Change pasted whole"}));
    }

    // A failing step stops its handler; the boundary of the outermost event reports it once,
    // and what caused it decides whether the program goes on.
    void errorsStopTheHandlerAndAreReportedOnce_data()
    {
        QTest::addColumn<bool>("nested");
        QTest::addColumn<bool>("userInput");
        QTest::newRow("user input, direct") << false << true;
        QTest::newRow("user input, inside a nested Click") << true << true;
        QTest::newRow("fault, direct") << false << false;
    }
    void errorsStopTheHandlerAndAreReportedOnce()
    {
        QFETCH(bool, nested);
        QFETCH(bool, userInput);
        form().clickFails = nested;
        form().command = [this, nested, userInput] {
            form().log << "before";
            if (nested) {
                form().Option1->Item(1)->SetFocus();
            } else if (userInput) {
                runtime::textToLong(QStringLiteral("&Hxyz"));
            } else {
                form().Option1->Item(7)->SetFocus();
            }
            form().log << "after";
        };
        form().log.clear();
        QTest::mouseClick(form().Command1, Qt::LeftButton);

        QVERIFY(!form().log.contains("after"));
        QCOMPARE(m_reported.size(), std::size_t(1));
        QCOMPARE(m_reported[0].cause() == runtime::RuntimeError::Cause::UserInput, userInput);
        QCOMPARE(program().hasEnded(), !userInput);
        QCOMPARE(form().isVisible(), userInput);
    }

    // A nested event whose error no runtime call throws (the handler selected the option through
    // the toolkit instead of SetFocus) still stops the event that raised it: the error is
    // reported there, once, and the next runtime call of that handler does not run. A later,
    // unrelated event must not see it.
    void aNestedErrorIsReportedInTheEventThatRaisedIt_data()
    {
        QTest::addColumn<bool>("callAfter");
        QTest::newRow("nothing after it") << false;
        QTest::newRow("a runtime call after it") << true;
    }
    void aNestedErrorIsReportedInTheEventThatRaisedIt()
    {
        QFETCH(bool, callAfter);
        form().clickFails = true;
        form().command = [this, callAfter] {
            form().log << "before";
            form().Option1->Item(1)->setChecked(true);
            form().log << "between";
            if (callAfter) {
                form().Hide();
                form().log << "after";
            }
        };
        form().log.clear();
        QTest::mouseClick(form().Command1, Qt::LeftButton);
        QCOMPARE(form().log, (QStringList{"before", "Click 1", "between"}));
        QCOMPARE(m_reported.size(), std::size_t(1));
        QCOMPARE(m_reported[0].cause(), runtime::RuntimeError::Cause::UserInput);
        QVERIFY(form().isVisible());

        form().clickFails = false;
        form().command = [this] {
            form().Option1->Item(0)->SetFocus();
            form().log << "later";
        };
        form().log.clear();
        QTest::mouseClick(form().Command1, Qt::LeftButton);
        QCOMPARE(form().log, (QStringList{"Click 0", "later"}));
        QCOMPARE(m_reported.size(), std::size_t(1));
        QVERIFY(!program().hasEnded());
    }

    // A report waiting for the event loop when its program goes is dropped with it; it must not
    // reach the program of the next case.
    void aWaitingReportGoesWithItsProgram()
    {
        program().events().raiseLater(std::make_exception_ptr(runtime::RuntimeError(
            runtime::RuntimeError::Cause::Fault, runtime::RuntimeError::Code::OutOfMemory,
            QStringLiteral("Memory ran out: the first program's window cannot grow."))));
        init();
        QCoreApplication::processEvents();
        QVERIFY(m_reported.empty());
        QVERIFY(!program().hasEnded());
    }

    // A call from the toolkit that must answer with a value (a size, an item's data) gets it
    // from the boundary, or nothing when the call failed; the error is reported once the event
    // loop is idle, and the program runs on.
    void anEntryGivesItsValueOrNothing()
    {
        QCOMPARE(program().events().enter([] { return QSize(3, 4); }), QSize(3, 4));
        const std::optional<QSize> failed =
            program().events().enter([]() -> QSize { throw std::bad_alloc(); });
        QVERIFY(!failed.has_value());
        QVERIFY(m_reported.empty());
        QCoreApplication::processEvents();
        QCOMPARE(m_reported.size(), std::size_t(1));
        QCOMPARE(m_reported.front().cause(), runtime::RuntimeError::Cause::OutOfMemory);
        QVERIFY(!program().hasEnded());
    }

    // Memory that runs out, whether the toolkit throws or a runtime call reports it, lets the
    // program run on while the action has changed nothing yet; after a change it is a fault.
    void runningOutOfMemory_data()
    {
        QTest::addColumn<bool>("thrownByTheToolkit");
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("changed");
        for (const bool toolkit : {true, false}) {
            const char* how = toolkit ? "bad_alloc" : "reported";
            QTest::addRow("%s, first step", how) << toolkit << "nothing" << false;
            QTest::addRow("%s, after reading and converting", how) << toolkit << "reading" << false;
            QTest::addRow("%s, after selecting an option", how) << toolkit << "SetFocus" << true;
            QTest::addRow("%s, after hiding the window", how) << toolkit << "Hide" << true;
        }
        QTest::addRow("bad_alloc inside the Click that SetFocus runs")
            << true << "nested Click" << true;
    }
    void runningOutOfMemory()
    {
        QFETCH(bool, thrownByTheToolkit);
        QFETCH(QString, before);
        QFETCH(bool, changed);
        form().clickRunsOutOfMemory = before == "nested Click";
        form().command = [this, thrownByTheToolkit, before] {
            if (before == "reading") {
                form().log << QString::number(runtime::textToLong(form().Text1->Text() + "1"));
            } else if (before == "SetFocus" || before == "nested Click") {
                form().Option1->Item(1)->SetFocus();
            } else if (before == "Hide") {
                form().Hide();
            }
            if (thrownByTheToolkit) {
                throw std::bad_alloc();
            }
            throw runtime::RuntimeError(runtime::RuntimeError::Cause::OutOfMemory,
                                        runtime::RuntimeError::Code::OutOfMemory,
                                        QStringLiteral("Memory ran out: it needs 1 GiB."));
        };
        form().Text1->setText("4");
        QTest::mouseClick(form().Command1, Qt::LeftButton);

        QCOMPARE(m_reported.size(), std::size_t(1));
        const runtime::RuntimeError& error = m_reported[0];
        QCOMPARE(error.code(), runtime::RuntimeError::Code::OutOfMemory);
        QVERIFY2(error.message().startsWith("Memory ran out"), qPrintable(error.message()));
        QCOMPARE(error.cause(), changed ? runtime::RuntimeError::Cause::Fault
                                        : runtime::RuntimeError::Cause::OutOfMemory);
        QCOMPARE(program().hasEnded(), changed);
        QCOMPARE(program().exitCode(), changed ? 1 : 0);
    }
};

QTEST_MAIN(tst_Events)
#include "tst_events.moc"
