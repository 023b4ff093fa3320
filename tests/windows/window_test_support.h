#pragma once

// Starting and stopping the program inside a Qt Test case, and recording the errors it reports.

#include <app/form1.h>
#include <app/windows.h>
#include <rop_window/form3.h>
#include <runtime/controls/command_button.h>
#include <runtime/controls/picture_box.h>
#include <runtime/core/default_instances.h>
#include <runtime/core/form.h>
#include <runtime/core/program.h>
#include <runtime/core/twips.h>
#include <support/quiet_offscreen.h>

#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace testing_support {

// Checks that the run really measures as its environment says: at QT_FONT_DPI with the toolkit's
// scaling off, or at the screen pixel ratio QT_SCALE_FACTOR with it on. A run that silently fell
// back to 96 DPI would compare nothing new.
inline void checkScreenDensity()
{
    if (const int fontDpi = qEnvironmentVariableIntValue("QT_FONT_DPI")) {
        QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInch(), double(fontDpi));
    }
    bool scaled = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&scaled);
    if (scaled) {
        QCOMPARE(runtime::screenPixelRatio(), factor);
    }
}

// The program a test case runs, and the errors it reported instead of showing message boxes.
struct RunningProgram {
    runtime::Program program;
    std::vector<runtime::RuntimeError> errors;
};

inline std::unique_ptr<RunningProgram>& runningProgram()
{
    static std::unique_ptr<RunningProgram> running;
    return running;
}

// Starts a new program as main() does: Form1's default instance is created, loaded and shown.
// The program of the case before, if one is left, goes first.
inline void startProgram()
{
    silenceOffscreenNoise();
    runningProgram().reset();
    runningProgram() = std::make_unique<RunningProgram>();
    RunningProgram& running = *runningProgram();
    running.program.errors().setPresenter(
        [&running](const runtime::RuntimeError& error) { running.errors.push_back(error); });
    QApplication::setQuitOnLastWindowClosed(false);
    registerWindows();
    running.program.events().raise([] { runtime::defaultInstance<Form1>().Show(); });
}

// Drops the program and its windows, so the next case starts from nothing.
inline void stopProgram()
{
    runningProgram().reset();
}

// The program started last; only between startProgram() and stopProgram().
inline runtime::Program& program()
{
    return runningProgram()->program;
}

// The errors the program reported since startProgram().
inline std::vector<runtime::RuntimeError>& reportedErrors()
{
    return runningProgram()->errors;
}

// The visible windows, by class name.
inline QStringList visibleWindows()
{
    QStringList names;
    for (runtime::Form* form : program().windows().existing()) {
        if (form->isVisible()) {
            names << form->name();
        }
    }
    return names;
}

// Opens `window` from the main menu by a click on its button, as a person does: "Copy" opens
// Form2, "Copy & OpCode" Form3; "Form1" is the menu itself and stays as it is.
inline runtime::Form& openFromMenu(const QString& window)
{
    Form1& menu = runtime::defaultInstance<Form1>();
    if (window == QLatin1String("Form2")) {
        QTest::mouseClick(menu.Command1, Qt::LeftButton);
    } else if (window == QLatin1String("Form3")) {
        QTest::mouseClick(menu.Command2, Qt::LeftButton);
    }
    return runtime::defaultInstance(window);
}

// The option of Form3 without a caption, whose code is the text of Text1.
constexpr int kTypedOption = 13;

// A key pressed on the keyboard: it goes to whatever control of the window has the focus.
inline void pressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

// A click into Form3's Text1 at `x`: the caret goes where the click is.
inline void clickIntoText(Form3& window, int x)
{
    QTest::mouseClick(window.Text1, Qt::LeftButton, {}, QPoint(x, window.Text1->height() / 2));
}

// A click into Text1 right of its text, which puts the caret at the end.
inline void clickIntoText(Form3& window)
{
    clickIntoText(window, window.Text1->width() - 4);
}

// The "Exit" button of a demonstration window, which brings back the main menu.
inline runtime::CommandButton* exitButtonOf(runtime::Form& window)
{
    return window.control<runtime::CommandButton>(window.name() == QLatin1String("Form2")
                                                      ? QStringLiteral("Command4")
                                                      : QStringLiteral("Command2"));
}

// The screen's real density: its logical DPI times its screen pixel ratio, which the forms layer
// converts twips at. 144 at font DPI 144 with the toolkit's scaling off, and at a scale of 1.5.
inline double screenDpi()
{
    return QGuiApplication::primaryScreen()->logicalDotsPerInch() * runtime::screenPixelRatio();
}

// What the screen shows of `window`'s client area, in screen pixels: the window's backing store,
// what the offscreen platform shows. (Its screen grabs stop at the window's logical size.)
inline QImage windowOnScreen(const QWidget* window)
{
    QBackingStore* store = window->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) {
        return QGuiApplication::primaryScreen()
            ->grabWindow(window->winId(), 0, 0, window->width(), window->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage image = static_cast<const QImage*>(device)->convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    return image;
}

// What a picture box shows on the screen inside its border, in screen pixels, right now: what the
// program drew without repainting the box does not show yet.
inline QImage onScreen(const runtime::PictureBox* box)
{
    QImage image = windowOnScreen(box->window()).copy(box->innerScreenRect());
    image.setDevicePixelRatio(1.0);
    return image;
}

// With ROPDEMO_RECORD_PIXELS naming a folder, keeps `image` there as a PNG named after the test
// function, its data row and the number of the picture in that row, so that runs of the same test
// at other scales can be compared picture for picture (the "scales" tests).
inline void recordPixels(const QImage& image)
{
    const QString folder = qEnvironmentVariable("ROPDEMO_RECORD_PIXELS");
    if (folder.isEmpty()) {
        return;
    }
    static std::map<QString, int> counts;
    // The first picture of the run clears what an earlier run left.
    static const bool cleared = QDir(folder).removeRecursively();
    Q_UNUSED(cleared);
    QString name = QStringLiteral("%1-%2").arg(QString::fromLatin1(QTest::currentTestFunction()),
                                               QString::fromLatin1(QTest::currentDataTag()));
    name = name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
    const int number = counts[name]++;
    QDir().mkpath(folder);
    const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, name).arg(number);
    if (!image.save(file, "PNG")) {
        QFAIL(qPrintable(QStringLiteral("cannot write %1").arg(file)));
    }
}

// Presses Ctrl+`key` in `window` and runs `answer` on the file dialog it opens (the save runs
// the dialog's own event loop, in which a timer looks for it). A dialog the answer leaves open
// is cancelled, so a failed check cannot hang the test.
inline void answerFileDialog(QWidget* window, Qt::Key key, std::function<void(QFileDialog*)> answer)
{
    bool answered = false;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || answered) {
            return;
        }
        answered = true;
        timer.stop();
        answer(dialog);
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    timer.start();
    pressKey(window, key, Qt::ControlModifier);
    timer.stop();
    QVERIFY2(answered, "no file dialog opened");
}

// Puts `path` into the dialog's name field in place of what it holds, then presses Return there.
// (Set, not typed: typed, the field's completion list may open and take the Return.)
inline void enterFileName(QFileDialog* dialog, const QString& path)
{
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setFocus();
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
}

// Empty when the two pictures agree pixel for pixel; else how many pixels differ, the box
// around them and the first one, so an off-by-one at an edge names that edge.
inline QString differences(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size()) {
        return QStringLiteral("size %1 x %2, expected %3 x %4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    int count = 0;
    QRect box;
    QString first;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) == expected.pixel(x, y)) {
                continue;
            }
            if (count++ == 0) {
                first = QStringLiteral("(%1, %2) is %3, expected %4")
                            .arg(x)
                            .arg(y)
                            .arg(actual.pixel(x, y), 8, 16, QChar('0'))
                            .arg(expected.pixel(x, y), 8, 16, QChar('0'));
            }
            box |= QRect(x, y, 1, 1);
        }
    }
    if (count == 0) {
        return {};
    }
    return QStringLiteral("%1 of %2 x %3 pixels differ, within (%4, %5)-(%6, %7); first %8")
        .arg(count)
        .arg(actual.width())
        .arg(actual.height())
        .arg(box.left())
        .arg(box.top())
        .arg(box.right())
        .arg(box.bottom())
        .arg(first);
}

} // namespace testing_support
