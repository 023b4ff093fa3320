// A long random session through the real windows: clicks on every button, option selections,
// typed and pasted codes, window switches, "Restore image" and title-bar closes, in an order drawn
// from a seeded generator. After every step the promises that hold whatever the user does are
// checked: one window on screen, the code in effect follows the selected option, the source
// pictures never change, only errors caused by a bad code reach the user and they paint nothing,
// and memory does not keep growing. The main menu's Exit or close ends the program, once, at the
// end.
//
// ROPDEMO_MONKEY_STEPS sets the number of steps (3000 by default), ROPDEMO_MONKEY_SEED the seed.

#include "window_test_support.h"

#include <copy_window/form2.h>
#include <rop_window/form3.h>
#include <runtime/option_array.h>

#include <QClipboard>
#include <QFile>
#include <QLockFile>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>

using runtime::defaultInstance;
using runtime::RuntimeError;
using namespace testing_support;

namespace {

constexpr int kTypedOption = 13;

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

// A detached copy of what a picture box shows.
QImage shown(const runtime::PictureBox* box)
{
    return box->Image().image().copy();
}

runtime::Form* visibleWindow()
{
    for (runtime::Form* form : runtime::DefaultInstances::existing()) {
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

// A key pressed on the keyboard: it goes to whatever control of the window has the focus.
void pressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

// A click into Text1 right of its text, which puts the cursor at the end.
void clickIntoText(Form3& window)
{
    QTest::mouseClick(window.Text1, Qt::LeftButton, {},
                      QPoint(window.Text1->width() - 4, window.Text1->height() / 2));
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
    void checkPromises(Session& session);
    void activateVisibleWindow();

    // foto_ru.jpg beside the executable is shared with the other window tests, which replace it
    // for a moment under this lock; "Restore image" must always find the real one here.
    std::unique_ptr<QLockFile> m_pictureFileLock;
};

void tst_Monkey::initTestCase()
{
    const QString pictureFile = QCoreApplication::applicationDirPath() + "/foto_ru.jpg";
    m_pictureFileLock = std::make_unique<QLockFile>(pictureFile + ".lock");
    QVERIFY(m_pictureFileLock->lock());
    QVERIFY(QFile::exists(pictureFile));
}

void tst_Monkey::cleanupTestCase()
{
    stopProgram();
    m_pictureFileLock.reset();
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
                                              window.Command4, window.Command5};
    const int action = session.below(12);
    if (action < 10) {
        QTest::mouseClick(copies[action % 5], Qt::LeftButton);
    } else if (action == 10) {
        QTest::mouseClick(window.Command6, Qt::LeftButton); // "Exit"
    } else {
        window.close(); // the title bar's close button
    }
}

void tst_Monkey::stepInRopWindow(Session& session)
{
    Form3& window = defaultInstance<Form3>();
    const int action = session.below(20);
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
            QVERIFY2(error.message().contains(u'"' + code.left(30)), qPrintable(error.message()));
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
    } else {
        window.close();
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
    QVERIFY(!runtime::Application::hasEnded());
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

    for (runtime::Form* form : runtime::DefaultInstances::existing()) {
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

    // Memory is measured after a warm-up in which every window was built and caches filled;
    // from then on it may wander but not keep growing. One thing grows on purpose: the text box
    // keeps the undo history of every edit, some 2 KiB for a long paste, which comes to about
    // 0.7 MiB per 10000 steps here; the allowance covers several hundred thousand steps of that.
    const int warmUp = std::min(steps / 3, 1000);
    qint64 settledKiB = -1;
    qint64 peakKiB = residentKiB();
#if defined(__SANITIZE_ADDRESS__)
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
        if (i % 250 == 0 || i == steps - 1) {
            const qint64 kib = residentKiB();
            peakKiB = std::max(peakKiB, kib);
            if (i >= warmUp && settledKiB < 0) {
                settledKiB = kib;
            }
            // Long runs log the trend, so slow growth shows before it reaches the bound.
            if (steps >= 20000 && i % 10000 == 0) {
                qInfo("step %d: resident memory %lld KiB", i, kib);
            }
            if (settledKiB >= 0) {
                QVERIFY2(kib - settledKiB <= kAllowedGrowthKiB,
                         qPrintable(QStringLiteral("resident memory grew from %1 KiB to %2 KiB "
                                                   "by step %3")
                                        .arg(settledKiB)
                                        .arg(kib)
                                        .arg(i)));
            }
        }
    }
    qInfo("steps in Form1 %d, Form2 %d, Form3 %d; %d restores; %d errors reported, %d copies "
          "refused; peak resident memory %lld KiB (%lld KiB after warm-up)",
          session.stepsIn[Form1::className()], session.stepsIn[Form2::className()],
          session.stepsIn[Form3::className()], session.restores, session.errorsReported,
          session.copiesRefused, peakKiB, settledKiB);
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
    QVERIFY(runtime::Application::hasEnded());
    QCOMPARE(runtime::Application::exitCode(), 0);
    QVERIFY(visibleWindows().isEmpty());
    QVERIFY(reportedErrors().empty());
    stopProgram();
}

QTEST_MAIN(tst_Monkey)
#include "tst_monkey.moc"
