// A long random session through the real windows: clicks on every button, option selections,
// typed and pasted codes (lines with their line breaks too), keys that move the focus or press
// what has it, window switches, "Restore image" and title-bar closes, in an order drawn
// from a seeded generator. After every step the promises that hold whatever the user does are
// checked: one window on screen, the code in effect follows the selected option, the source
// pictures never change, only errors caused by a bad code reach the user and they paint nothing,
// and the text box's undo history stays within its bound. Memory settles: in a session of at least
// 20000 steps, the heap in use sampled every 100 steps after a warm-up of 4000 grows by less than
// 32 KiB per 1000 steps (its least-squares slope). The toolkit's own undo history, which kept
// every edit, added about 115 KiB per 1000 steps; what remains is 1.5 to 3 KiB per 1000 steps of
// caches that fill ever more slowly. Any session keeps its resident memory within 64 MiB of where
// it settled. The main menu's Exit or close ends the program, once, at the end.
//
// ROPDEMO_MONKEY_STEPS sets the number of steps (3000 by default), ROPDEMO_MONKEY_SEED the seed.

#include "window_test_support.h"

#include <copy_window/form2.h>
#include <rop_window/form3.h>
#include <runtime/controls/option_array.h>
#include <runtime/text/quoted_text.h>
#include <support/address_sanitizer.h>

#include <QClipboard>
#include <QFile>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <random>

// Under AddressSanitizer the sanitizer's allocator counts the heap in use; GCC ships no header
// that declares it.
#if defined(ROPDEMO_ADDRESS_SANITIZER)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

using runtime::defaultInstance;
using runtime::RuntimeError;
using namespace testing_support;

namespace {

// What the user may type or paste as a code: catalogue codes, other valid forms, words, empty,
// numbers beyond 32 bits, and text no conversion accepts.
const QStringList kCodes = {
    QStringLiteral("13369376"),
    QStringLiteral("&HCC0020"),
    QStringLiteral("&h550009"),
    QStringLiteral("5570569"),
    QStringLiteral("-1"),
    QStringLiteral("0"),
    QStringLiteral("&O377"),
    QStringLiteral(" 12583114 "),
    QStringLiteral("2.5"),
    QStringLiteral("&HFFFFFFFF"),
    QStringLiteral(""),
    QStringLiteral("Copy"),
    QStringLiteral("vbSrcCopy"),
    QStringLiteral("99999999999"),
    QStringLiteral("-2147483649"),
    QStringLiteral("&H100000000"),
    QStringLiteral("1e3"),
    QStringLiteral("&HG"),
    QString(300, u'9'),
    QStringLiteral("12 34"),
    QStringLiteral("\u0661\u0662"),
    // Lines copied from elsewhere: white space around the number is a blank.
    QStringLiteral("13369376\n"),
    QStringLiteral("\u00A0&HCC0020\r\n"),
    QStringLiteral("\u20095570569\u2009"),
};

// Keys typed one at a time into Text1.
const QString kTypedCharacters = QStringLiteral("0123456789&HhO-+. xAbc");

// The resident memory of this process in KiB, from the kernel's account.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return -1;
}

// The bytes of heap memory in use now: the allocator's own count, which pages kept for reuse do
// not blur as they blur the resident size.
qint64 heapInUse()
{
#if defined(ROPDEMO_ADDRESS_SANITIZER)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#endif
}

// The least-squares slope of `values` sampled at `steps`, in units per step.
double slope(const std::vector<double>& steps, const std::vector<double>& values)
{
    const double n = double(steps.size());
    double meanStep = 0;
    double meanValue = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        meanStep += steps[i] / n;
        meanValue += values[i] / n;
    }
    double covariance = 0;
    double variance = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        covariance += (steps[i] - meanStep) * (values[i] - meanValue);
        variance += (steps[i] - meanStep) * (steps[i] - meanStep);
    }
    return variance > 0 ? covariance / variance : 0;
}

// A detached copy of what a picture box shows.
QImage shown(const runtime::PictureBox* box)
{
    return box->Image().image().copy();
}

runtime::Form* visibleWindow()
{
    for (runtime::Form* form : program().windows().existing()) {
        if (form->isVisible()) {
            return form;
        }
    }
    return nullptr;
}

// A click on the round indicator of an option button.
void clickOption(runtime::OptionButton* option)
{
    QStyleOptionButton style;
    style.initFrom(option);
    const QRect indicator =
        option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style, option);
    QTest::mouseClick(option, Qt::LeftButton, {}, indicator.center());
}

// The state of the session that the checks compare against.
struct Session {
    std::mt19937 random;
    std::optional<QImage> form2Picture1;
    std::optional<QImage> form3Picture1;
    std::optional<QImage> restoredPicture2;
    int errorsReported = 0;
    int copiesRefused = 0;
    int restores = 0;
    // Set by a step that may report an error: "Copy" or "Copy 2" with the code in effect.
    bool mayReportError = false;
    std::map<QString, int> stepsIn;

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
};

} // namespace

class tst_Monkey : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void randomSession();

private:
    void step(Session& session);
    void stepInMainMenu(Session& session);
    void stepInCopyWindow(Session& session);
    void stepInRopWindow(Session& session);
    void pressAKey(Session& session, QWidget* window);
    void checkPromises(Session& session);
    void activateVisibleWindow();
};

// "Restore image" reads the foto_ru.jpg that the build put beside the executable, which no test
// changes.
void tst_Monkey::initTestCase()
{
    QVERIFY(QFile::exists(QCoreApplication::applicationDirPath() + "/foto_ru.jpg"));
}

void tst_Monkey::cleanupTestCase()
{
    stopProgram();
}

void tst_Monkey::activateVisibleWindow()
{
    if (runtime::Form* window = visibleWindow()) {
        QApplication::setActiveWindow(window);
    }
}

void tst_Monkey::stepInMainMenu(Session& session)
{
    Form1& menu = defaultInstance<Form1>();
    QTest::mouseClick(session.below(2) == 0 ? menu.Command1 : menu.Command2, Qt::LeftButton);
}

void tst_Monkey::stepInCopyWindow(Session& session)
{
    Form2& window = defaultInstance<Form2>();
    runtime::CommandButton* const copies[] = {window.Command1, window.Command2, window.Command3,
                                              window.Command5, window.Command6};
    const int action = session.below(14);
    if (action < 10) {
        QTest::mouseClick(copies[action % 5], Qt::LeftButton);
    } else if (action == 10) {
        QTest::mouseClick(window.Command4, Qt::LeftButton); // "Exit"
    } else if (action == 11) {
        window.close(); // the title bar's close button
    } else {
        pressAKey(session, &window);
    }
}

// A key that moves the focus or presses what has it: Tab, Shift+Tab, Return, keypad Enter, Space.
// Pressing may make a copy with a bad code, which reports an error.
void tst_Monkey::pressAKey(Session& session, QWidget* window)
{
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Tab, Qt::NoModifier},
                                                              {Qt::Key_Tab, Qt::ShiftModifier},
                                                              {Qt::Key_Return, Qt::NoModifier},
                                                              {Qt::Key_Enter, Qt::KeypadModifier},
                                                              {Qt::Key_Space, Qt::NoModifier}};
    const auto& [key, modifiers] = keys[session.below(int(std::size(keys)))];
    session.mayReportError = true;
    pressKey(window, key, modifiers);
}

void tst_Monkey::stepInRopWindow(Session& session)
{
    Form3& window = defaultInstance<Form3>();
    const int action = session.below(22);
    if (action < 6) {
        clickOption(window.Option1->Item(session.below(14)));
    } else if (action < 9) {
        // One edit: everything selected, then pasted over or deleted.
        const QString code = kCodes.at(session.below(int(kCodes.size())));
        clickIntoText(window);
        pressKey(&window, Qt::Key_A, Qt::ControlModifier);
        if (code.isEmpty()) {
            pressKey(&window, Qt::Key_Backspace);
        } else {
            QGuiApplication::clipboard()->setText(code);
            pressKey(&window, Qt::Key_V, Qt::ControlModifier);
        }
    } else if (action < 11) {
        // Typing: the first key goes into the text box and moves the focus away, so the rest
        // go to the option that took it.
        clickIntoText(window);
        const int count = 1 + session.below(4);
        for (int i = 0; i < count; ++i) {
            const QChar c = kTypedCharacters.at(session.below(int(kTypedCharacters.size())));
            QTest::keyClick(window.windowHandle(), c.toLatin1());
        }
    } else if (action < 12) {
        clickIntoText(window);
        pressKey(&window, Qt::Key_Backspace);
    } else if (action < 17) {
        // "Copy" or "Copy 2": a bad code is reported and paints nothing.
        const QImage before = shown(window.Picture2);
        const QString code = window.CurrentOpCode;
        const std::size_t errorsBefore = reportedErrors().size();
        session.mayReportError = true;
        QTest::mouseClick(action < 15 ? window.Command1 : window.Command4, Qt::LeftButton);
        if (reportedErrors().size() > errorsBefore) {
            QCOMPARE(reportedErrors().size(), errorsBefore + 1);
            const RuntimeError& error = reportedErrors().back();
            QCOMPARE(error.cause(), RuntimeError::Cause::UserInput);
            // The message names the code: quoted, invisible characters shown by marks (the
            // conversion's tests check the marks), or empty as such.
            const QString named = code.isEmpty() ? QStringLiteral("The code is empty.")
                                                 : runtime::quotedText(code).left(30);
            QVERIFY2(error.message().contains(named), qPrintable(error.message()));
            QVERIFY(shown(window.Picture2) == before);
            ++session.copiesRefused;
        }
    } else if (action < 18) {
        // "Restore image" always shows the same picture: the file's, on the background.
        QTest::mouseClick(window.Command3, Qt::LeftButton);
        ++session.restores;
        const QImage restored = shown(window.Picture2);
        if (!session.restoredPicture2) {
            session.restoredPicture2 = restored;
        }
        QVERIFY(restored == *session.restoredPicture2);
    } else if (action < 19) {
        QTest::mouseClick(window.Command2, Qt::LeftButton); // "Exit"
    } else if (action < 20) {
        window.close();
    } else {
        pressAKey(session, &window);
    }
}

void tst_Monkey::step(Session& session)
{
    const runtime::Form* window = visibleWindow();
    QVERIFY(window);
    ++session.stepsIn[window->name()];
    if (window->name() == Form1::className()) {
        stepInMainMenu(session);
    } else if (window->name() == Form2::className()) {
        stepInCopyWindow(session);
    } else {
        QCOMPARE(window->name(), Form3::className());
        stepInRopWindow(session);
    }
}

void tst_Monkey::checkPromises(Session& session)
{
    QVERIFY(!program().hasEnded());
    QCOMPARE(visibleWindows().size(), 1);

    // Only a bad code reaches the user, and it never ends the program.
    if (!session.mayReportError) {
        QVERIFY2(reportedErrors().empty(),
                 reportedErrors().empty() ? "" : reportedErrors().front().what());
    }
    session.mayReportError = false;
    for (const RuntimeError& error : reportedErrors()) {
        QVERIFY2(error.cause() == RuntimeError::Cause::UserInput, error.what());
        QVERIFY2(error.code() == RuntimeError::Code::TypeMismatch ||
                     error.code() == RuntimeError::Code::Overflow,
                 error.what());
    }
    session.errorsReported += int(reportedErrors().size());
    reportedErrors().clear();

    for (runtime::Form* form : program().windows().existing()) {
        if (!form->isLoaded()) {
            continue;
        }
        if (auto* copyWindow = dynamic_cast<Form2*>(form)) {
            const QImage picture1 = shown(copyWindow->Picture1);
            if (!session.form2Picture1) {
                session.form2Picture1 = picture1;
            }
            QVERIFY(picture1 == *session.form2Picture1);
        } else if (auto* ropWindow = dynamic_cast<Form3*>(form)) {
            const QImage picture1 = shown(ropWindow->Picture1);
            if (!session.form3Picture1) {
                session.form3Picture1 = picture1;
            }
            QVERIFY(picture1 == *session.form3Picture1);
            QVERIFY(ropWindow->Text1->history().undoSteps() +
                        ropWindow->Text1->history().redoSteps() <=
                    runtime::EditHistory::kMaxSteps);
            QVERIFY(!ropWindow->Text1->isUndoAvailable());
            if (const runtime::OptionButton* selected = ropWindow->Option1->selected()) {
                const int index = selected->index();
                QCOMPARE(ropWindow->CurrentOpCode, index == kTypedOption
                                                       ? ropWindow->Text1->Text()
                                                       : ropWindow->OpCodes.at(std::size_t(index)));
            }
        }
    }
}

void tst_Monkey::randomSession()
{
    const int steps = qEnvironmentVariableIsSet("ROPDEMO_MONKEY_STEPS")
                          ? qEnvironmentVariableIntValue("ROPDEMO_MONKEY_STEPS")
                          : 3000;
    const unsigned seed = qEnvironmentVariableIsSet("ROPDEMO_MONKEY_SEED")
                              ? unsigned(qEnvironmentVariableIntValue("ROPDEMO_MONKEY_SEED"))
                              : 20240613u;
    qInfo("seed %u, %d steps", seed, steps);

    startProgram();
    activateVisibleWindow();
    Session session;
    session.random.seed(seed);

    // Memory is measured after a warm-up in which every window was built, caches filled and the
    // undo history reached its bound: the heap in use, every 100 steps, and the resident size for
    // the log. From then on the heap may wander but shows no trend.
    const int warmUp = std::min(steps / 5, 4000);
    // A shorter session only logs its trend: a cache the toolkit fills once, the first time some
    // step comes along (some 400 KiB), would look like growth.
    constexpr int kStepsToJudgeMemory = 20000;
    std::vector<double> sampledSteps;
    std::vector<double> sampledHeap;
    qint64 peakKiB = residentKiB();
    qint64 settledKiB = -1;
    constexpr double kAllowedBytesPer1000Steps = 32 * 1024;
    // Every session, however short, keeps its resident memory within a coarse bound of where it
    // settled, against a leak of whole pictures.
#if defined(ROPDEMO_ADDRESS_SANITIZER)
    // AddressSanitizer keeps freed memory in quarantine (256 MiB by default) before reusing it.
    constexpr qint64 kAllowedGrowthKiB = (64 + 320) * 1024;
#else
    constexpr qint64 kAllowedGrowthKiB = 64 * 1024;
#endif

    for (int i = 0; i < steps; ++i) {
        step(session);
        if (QTest::currentTestFailed()) {
            qWarning("failed at step %d", i);
            return;
        }
        activateVisibleWindow();
        checkPromises(session);
        if (QTest::currentTestFailed()) {
            qWarning("promise broken after step %d", i);
            return;
        }
        if (i >= warmUp && i % 100 == 0) {
            sampledSteps.push_back(double(i));
            sampledHeap.push_back(double(heapInUse()));
            const qint64 kib = residentKiB();
            peakKiB = std::max(peakKiB, kib);
            if (settledKiB < 0) {
                settledKiB = kib;
            }
            // Long runs log the trend, so slow growth shows while it happens.
            if (steps >= 20000 && i % 10000 == 0) {
                qInfo("step %d: heap in use %.0f KiB, resident %lld KiB", i,
                      sampledHeap.back() / 1024, kib);
            }
            QVERIFY2(kib - settledKiB <= kAllowedGrowthKiB,
                     qPrintable(QStringLiteral("resident memory grew from %1 KiB to %2 KiB by "
                                               "step %3")
                                    .arg(settledKiB)
                                    .arg(kib)
                                    .arg(i)));
        }
    }
    const double bytesPer1000Steps = 1000 * slope(sampledSteps, sampledHeap);
    qInfo("steps in Form1 %d, Form2 %d, Form3 %d; %d restores; %d errors reported, %d copies "
          "refused; heap in use %.0f KiB after warm-up, %.0f KiB at the end, trend %+.2f KiB "
          "per 1000 steps; resident %lld KiB after warm-up, peak %lld KiB",
          session.stepsIn[Form1::className()], session.stepsIn[Form2::className()],
          session.stepsIn[Form3::className()], session.restores, session.errorsReported,
          session.copiesRefused, sampledHeap.empty() ? 0.0 : sampledHeap.front() / 1024,
          sampledHeap.empty() ? 0.0 : sampledHeap.back() / 1024, bytesPer1000Steps / 1024,
          settledKiB, peakKiB);
    if (steps >= kStepsToJudgeMemory) {
        QVERIFY2(bytesPer1000Steps < kAllowedBytesPer1000Steps,
                 qPrintable(QStringLiteral("the heap in use grows by %1 KiB per 1000 steps")
                                .arg(bytesPer1000Steps / 1024, 0, 'f', 1)));
    }
    // The session must have met bad codes, or the error promises were never put to the test.
    if (steps >= 1000) {
        QVERIFY(session.copiesRefused > 0);
    }

    // The end: back to the main menu, whose "Exit" or title-bar close ends the program with
    // every window hidden.
    if (runtime::Form* window = visibleWindow(); window->name() != Form1::className()) {
        window->close();
    }
    QCOMPARE(visibleWindows(), QStringList{Form1::className()});
    if (session.below(2) == 0) {
        QTest::mouseClick(defaultInstance<Form1>().Command3, Qt::LeftButton);
    } else {
        defaultInstance<Form1>().close();
    }
    QVERIFY(program().hasEnded());
    QCOMPARE(program().exitCode(), 0);
    QVERIFY(visibleWindows().isEmpty());
    QVERIFY(reportedErrors().empty());
    stopProgram();
}

QTEST_MAIN(tst_Monkey)
#include "tst_monkey.moc"
