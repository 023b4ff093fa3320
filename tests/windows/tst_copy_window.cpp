// The scaled copy window: its Load settings, the five copies as pixels, and what a second visit
// keeps and loses. The flips are "Copy" mirrored also where Picture1 is larger than its stored
// picture (above about 122 DPI).

#include "window_test_support.h"

#include <copy_window/form2.h>
#include <support/described_layout.h>
#include <support/raster_oracle.h>

#include <QPainter>
#include <QScreen>
#include <QtTest>

#include <cmath>

using runtime::defaultInstance;
using namespace testing_support;

namespace {

enum class Target { Picture2, Window };
enum class Mirror { None, Horizontal, Vertical };
enum class Extent { Whole, TopLeftQuarter };

// A detached copy of what a canvas shows.
QImage shown(const runtime::Picture& picture)
{
    return picture.image().copy();
}

// The source rectangle of every copy: the inner area of Picture1, from its top-left corner.
QImage sourceRectangle(const Form2& window)
{
    return shown(window.Picture1->Image())
        .copy(QRect(QPoint(0, 0), window.Picture1->innerScreenRect().size()));
}

// The destination rectangle of a copy onto a destination of `size` pixels, as the handlers give
// it: the whole area, drawn leftwards from the right edge or upwards from the bottom edge to
// mirror it, or the top-left quarter, whose halves of an odd side end on half a pixel.
struct Rectangle {
    double x, y, w, h;
};

Rectangle destinationRectangle(QSize size, Extent extent, Mirror mirror)
{
    const double width = size.width();
    const double height = size.height();
    if (extent == Extent::TopLeftQuarter) {
        return {0, 0, width / 2, height / 2};
    }
    switch (mirror) {
    case Mirror::Horizontal:
        return {width, 0, -width, height};
    case Mirror::Vertical:
        return {0, height, width, -height};
    case Mirror::None:
        break;
    }
    return {0, 0, width, height};
}

// What a nearest-neighbour copy of all of `source` onto `to` of `before` looks like, by the
// shared model of stretched copies. Everything outside the copy stays as it was.
QImage expectedCopy(QImage before, const QImage& source, Rectangle to)
{
    const oracle::Stretch stretch(to.x, to.y, to.w, to.h, 0, 0, source.width(), source.height());
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (const auto from = stretch.sample(x, y)) {
                before.setPixel(x, y, source.pixel(int(from->x), int(from->y)));
            }
        }
    }
    return before;
}

// Empty when the screen shows the window's canvas, in screen pixels, wherever no control covers
// it. A screen pixel that a control covers in part, at a fractional ratio, counts as covered.
QString differencesOnScreen(const runtime::Form& window, const QImage& canvas)
{
    QCoreApplication::processEvents();
    const QImage whole = windowOnScreen(&window);
    if (!whole.rect().contains(canvas.rect())) {
        return QStringLiteral("the window shows %1 x %2 screen pixels, its canvas is %3 x %4")
            .arg(whole.width())
            .arg(whole.height())
            .arg(canvas.width())
            .arg(canvas.height());
    }
    const QImage screen = whole.copy(canvas.rect());
    QImage expected = screen;
    const double ratio = runtime::screenPixelRatio();
    QRegion covered;
    for (const QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect area = child->geometry();
        covered |= QRect(QPoint(int(std::floor(area.left() * ratio)) - 1,
                                int(std::floor(area.top() * ratio)) - 1),
                         QPoint(int(std::ceil((area.right() + 1) * ratio)),
                                int(std::ceil((area.bottom() + 1) * ratio))));
    }
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (!covered.contains(QPoint(x, y))) {
                expected.setPixel(x, y, canvas.pixel(x, y));
            }
        }
    }
    return differences(screen, expected);
}

// What the screen shows of the window's canvas, the controls blacked out with a margin of two
// screen pixels around where their description puts them: what runs at other scales compare,
// without the controls the toolkit draws in its own way at each scale.
QImage canvasOnScreen(const runtime::Form& window)
{
    QImage image = windowOnScreen(&window).copy(QRect(QPoint(0, 0), window.screenSize()));
    QPainter painter(&image);
    for (const DescribedControl& control : describedWindow(QStringLiteral("Form2")).controls) {
        painter.fillRect(describedRect(control, screenDpi()).adjusted(-2, -2, 2, 2), Qt::black);
    }
    return image;
}

// An area of `size` with nothing drawn on it: the background colour, and `stored` at its natural
// size from the top-left corner.
QImage onBackground(const runtime::Picture& stored, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QApplication::palette().color(QPalette::Button));
    const QImage picture = stored.image();
    for (int y = 0; y < std::min(image.height(), picture.height()); ++y) {
        for (int x = 0; x < std::min(image.width(), picture.width()); ++x) {
            image.setPixel(x, y, picture.pixel(x, y));
        }
    }
    return image;
}

// The window's surface with nothing drawn on it.
QImage background(const runtime::Form& window)
{
    return onBackground(window.canvas().picture(), window.screenSize());
}

} // namespace

Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(Mirror)
Q_DECLARE_METATYPE(Extent)

class tst_CopyWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadSetsPixelsAndPersistentDrawingOnce();
    void copiesMapEveryPixel_data();
    void copiesMapEveryPixel();
    void secondVisitKeepsPicture2AndDropsTheEnlargedCopy();

private:
    Form2& openFromMainMenu();
    void click(const QString& button);
};

void tst_CopyWindow::init()
{
    startProgram();
}

void tst_CopyWindow::cleanup()
{
    const bool clean = reportedErrors().empty();
    const QString first = clean ? QString() : reportedErrors().front().message();
    stopProgram();
    QVERIFY2(clean, qPrintable(first));
}

Form2& tst_CopyWindow::openFromMainMenu()
{
    QTest::mouseClick(defaultInstance<Form1>().Command1, Qt::LeftButton);
    return defaultInstance<Form2>();
}

void tst_CopyWindow::click(const QString& button)
{
    QTest::mouseClick(defaultInstance<Form2>().control<runtime::CommandButton>(button),
                      Qt::LeftButton);
}

void tst_CopyWindow::loadSetsPixelsAndPersistentDrawingOnce()
{
    Form2& window = openFromMainMenu();
    QCOMPARE(visibleWindows(), QStringList{"Form2"});
    QCOMPARE(window.ScaleMode(), runtime::ScaleMode::Pixels);
    QCOMPARE(window.Picture1->ScaleMode(), runtime::ScaleMode::Pixels);
    QCOMPARE(window.Picture2->ScaleMode(), runtime::ScaleMode::Pixels);
    QVERIFY(window.Picture2->AutoRedraw());

    // Every size the copies read is the inner size in whole screen pixels, the description's
    // twips at the screen's real density: the box inside its 2-pixel border (where the boxes and
    // the window are is the main menu test's concern).
    checkScreenDensity();
    const double dpi = screenDpi();
    const DescribedWindow& description = describedWindow(QStringLiteral("Form2"));
    const auto described = [&](const QString& name) {
        for (const DescribedControl& control : description.controls) {
            if (name == QLatin1String(control.label)) {
                return describedRect(control, dpi).size();
            }
        }
        return QSize();
    };
    const QSize inner1 = window.Picture1->innerScreenRect().size();
    const QSize inner2 = window.Picture2->innerScreenRect().size();
    QCOMPARE(inner1, described("Picture1") - QSize(4, 4));
    QCOMPARE(inner2, described("Picture2") - QSize(4, 4));
    QCOMPARE(QSizeF(window.Picture1->ScaleWidth(), window.Picture1->ScaleHeight()), QSizeF(inner1));
    QCOMPARE(QSizeF(window.Picture2->ScaleWidth(), window.Picture2->ScaleHeight()), QSizeF(inner2));
    QCOMPARE(window.screenSize(), describedClientSize(description, dpi));
    QCOMPARE(QSizeF(window.ScaleWidth(), window.ScaleHeight()), QSizeF(window.screenSize()));
    // Where the screen's density makes Picture1's inner area larger than its stored picture (at
    // 144 DPI), the flips of copiesMapEveryPixel read beyond that picture; at 96 and 120 DPI they
    // do not.
    const QSize stored = window.Picture1->Picture().image().size();
    QCOMPARE(inner1.width() > stored.width() && inner1.height() > stored.height(), dpi >= 144.0);

    // Picture1 shows its stored picture from the top-left corner, clipped, on its background;
    // Picture2 is empty; the window shows its background picture.
    QCOMPARE(shown(window.Picture1->Image()), onBackground(window.Picture1->Picture(), inner1));
    QImage empty(inner2, QImage::Format_RGB32);
    empty.fill(QApplication::palette().color(QPalette::Button));
    QCOMPARE(shown(window.Picture2->Image()), empty);
    QCOMPARE(shown(window.canvas().image()), background(window));

    // Load runs once: what it set and what was changed since stays on the next visit.
    window.Picture1->setScaleMode(runtime::ScaleMode::Twips);
    window.setScaleMode(runtime::ScaleMode::Twips);
    click("Command4");
    QCOMPARE(visibleWindows(), QStringList{"Form1"});
    QVERIFY(window.isLoaded());
    QCOMPARE(&openFromMainMenu(), &window);
    QCOMPARE(window.Picture1->ScaleMode(), runtime::ScaleMode::Twips);
    QCOMPARE(window.ScaleMode(), runtime::ScaleMode::Twips);
}

void tst_CopyWindow::copiesMapEveryPixel_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<Target>("target");
    QTest::addColumn<Extent>("extent");
    QTest::addColumn<Mirror>("mirror");
    QTest::addColumn<QSize>("windowSize");

    // The last click makes the copy under test, over whatever the earlier clicks left.
    const QSize asBuilt;
    QTest::newRow("Copy") << QStringList{"Command1"} << Target::Picture2 << Extent::Whole
                          << Mirror::None << asBuilt;
    QTest::newRow("Flip horizontally") << QStringList{"Command2"} << Target::Picture2
                                       << Extent::Whole << Mirror::Horizontal << asBuilt;
    QTest::newRow("Flip vertically") << QStringList{"Command3"} << Target::Picture2 << Extent::Whole
                                     << Mirror::Vertical << asBuilt;
    // The flips draw from Picture1 afresh, so a second click does not undo the first.
    QTest::newRow("Flip horizontally twice")
        << QStringList{"Command2", "Command2"} << Target::Picture2 << Extent::Whole
        << Mirror::Horizontal << asBuilt;
    QTest::newRow("Flip vertically twice")
        << QStringList{"Command3", "Command3"} << Target::Picture2 << Extent::Whole
        << Mirror::Vertical << asBuilt;
    // Above about 122 DPI Picture1's inner area is larger than its stored picture, which the flips
    // draw from: the part beyond it must come out as "Copy" shows it, leaving nothing of the copy
    // before.
    QTest::newRow("Flip horizontally after Copy")
        << QStringList{"Command1", "Command2"} << Target::Picture2 << Extent::Whole
        << Mirror::Horizontal << asBuilt;
    QTest::newRow("Flip vertically after Copy")
        << QStringList{"Command1", "Command3"} << Target::Picture2 << Extent::Whole
        << Mirror::Vertical << asBuilt;
    // Half of an odd inner size ends on a half pixel, which rounds to the next pixel edge.
    QTest::newRow("Reduced copy on an empty box")
        << QStringList{"Command5"} << Target::Picture2 << Extent::TopLeftQuarter << Mirror::None
        << asBuilt;
    QTest::newRow("Reduced copy after Copy")
        << QStringList{"Command1", "Command5"} << Target::Picture2 << Extent::TopLeftQuarter
        << Mirror::None << asBuilt;
    QTest::newRow("Enlarged copy")
        << QStringList{"Command6"} << Target::Window << Extent::Whole << Mirror::None << asBuilt;
    // The window's size is read at each click. The size is in screen pixels, a whole number of
    // logical pixels at every ratio the tests run at (1.25, 1.5, 1.75, 2).
    QTest::newRow("Enlarged copy after a resize")
        << QStringList{"Command6", "Command6"} << Target::Window << Extent::Whole << Mirror::None
        << QSize(420, 630);
}

void tst_CopyWindow::copiesMapEveryPixel()
{
    QFETCH(QStringList, clicks);
    QFETCH(Target, target);
    QFETCH(Extent, extent);
    QFETCH(Mirror, mirror);
    QFETCH(QSize, windowSize);

    Form2& window = openFromMainMenu();
    const QImage source = sourceRectangle(window);
    const auto destination = [&] {
        return shown(target == Target::Window ? window.canvas().image() : window.Picture2->Image());
    };
    for (qsizetype i = 0; i + 1 < clicks.size(); ++i) {
        click(clicks[i]);
    }
    if (windowSize.isValid()) {
        const double ratio = runtime::screenPixelRatio();
        window.resize(int(std::lround(windowSize.width() / ratio)),
                      int(std::lround(windowSize.height() / ratio)));
        QTRY_COMPARE(destination().size(), windowSize);
    }
    const QImage before = destination();
    click(clicks.back());

    const QImage expected =
        expectedCopy(before, source, destinationRectangle(before.size(), extent, mirror));
    QString problem = differences(destination(), expected);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The screen shows the copy pixel for pixel.
    QCoreApplication::processEvents();
    if (target == Target::Picture2) {
        const QImage picture2 = onScreen(window.Picture2);
        recordPixels(picture2);
        problem = differences(picture2, expected);
    } else {
        recordPixels(canvasOnScreen(window));
        problem = differencesOnScreen(window, expected);
    }
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Nothing ever draws on the source.
    QCOMPARE(sourceRectangle(window), source);
}

void tst_CopyWindow::secondVisitKeepsPicture2AndDropsTheEnlargedCopy()
{
    Form2& window = openFromMainMenu();
    const QImage source = sourceRectangle(window);
    click("Command2");
    click("Command6");
    const QImage flipped = shown(window.Picture2->Image());
    const QImage enlarged = shown(window.canvas().image());
    // Over what the window showed before: its background, where the copy does not reach.
    const QString copied = differences(
        enlarged,
        expectedCopy(background(window), source,
                     destinationRectangle(window.screenSize(), Extent::Whole, Mirror::None)));
    QVERIFY2(copied.isEmpty(), qPrintable(copied));
    QString problem = differencesOnScreen(window, enlarged);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    click("Command4");
    QCOMPARE(visibleWindows(), QStringList{"Form1"});
    QVERIFY(window.isLoaded());
    QCOMPARE(&openFromMainMenu(), &window);
    QCOMPARE(visibleWindows(), QStringList{"Form2"});

    // Picture2 keeps its persistent image; the window, without one, shows its background again.
    QCOMPARE(shown(window.Picture2->Image()), flipped);
    QCOMPARE(shown(window.canvas().image()), background(window));
    QCoreApplication::processEvents();
    problem = differences(onScreen(window.Picture2), flipped);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    problem = differencesOnScreen(window, background(window));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_MAIN(tst_CopyWindow)
#include "tst_copy_window.moc"
