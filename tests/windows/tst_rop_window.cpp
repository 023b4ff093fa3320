// The raster operation window: the operation chosen from the catalogue or typed as a code, both
// copies checked pixel by pixel against a per-bit model of the operations, "Restore image", what a
// second visit keeps, and the errors that a bad code or picture file gives without ending the
// program.

#include "window_test_support.h"

#include <rop_window/form3.h>
#include <runtime/controls/option_array.h>
#include <runtime/core/app_object.h>
#include <runtime/text/conversions.h>
#include <support/exif_orientation.h>
#include <support/picture_fixtures.h>
#include <support/raster_oracle.h>

#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QtTest>

#include <cstdint>
#include <memory>
#include <optional>

using runtime::defaultInstance;
using runtime::RuntimeError;
using namespace testing_support;

namespace {

// The catalogue as the window offers it: the caption of each option, its raster operation code,
// the decimal text the window keeps for it, and what its tool tip says it computes.
struct CatalogueEntry {
    const char* caption;
    std::int32_t code;
    const char* text;
    const char* explanation;
};

constexpr CatalogueEntry kCatalogue[] = {
    {"vbDstInvert ", 0x00550009, "5570569", "DSTINVERT: ~D"},
    {"vbMergeCopy", 0x00C000CA, "12583114", "MERGECOPY: P & S"},
    {"vbMergePaint", 0x00BB0226, "12255782", "MERGEPAINT: ~S | D"},
    {"vbNotSrcErase", 0x001100A6, "1114278", "NOTSRCERASE: ~(S | D)"},
    {"vbPatCopy ", 0x00F00021, "15728673", "PATCOPY: P"},
    {"vbPatInvert ", 0x005A0049, "5898313", "PATINVERT: P ^ D"},
    {"vbPatPaint", 0x00FB0A09, "16452105", "PATPAINT: P | ~S | D"},
    {"vbSrcAnd", 0x008800C6, "8913094", "SRCAND: S & D"},
    {"vbSrcCopy", 0x00CC0020, "13369376", "SRCCOPY: S"},
    {"vbSrcErase", 0x00440328, "4457256", "SRCERASE: S & ~D"},
    {"vbNotSrcCopy", 0x00330008, "3342344", "NOTSRCCOPY: ~S"},
    {"vbSrcInvert", 0x00660046, "6684742", "SRCINVERT: S ^ D"},
    {"vbSrcPaint", 0x00EE0086, "15597702", "SRCPAINT: S | D"},
};
// Option 13's tool tip ends by pointing to the operation explorer.
const QString kExplorerLine = QStringLiteral("\nCtrl+E shows all 256 operations at once.");

constexpr QRgb kMagenta = 0xFFFF00FF;

// Picture2's brush: magenta upward diagonal hatch lines (fill style 4: x + y = 7 modulo 8, counted
// from the box's inner top-left corner) on the box's background, the toolkit's button face.
constexpr int kHatchStyle = 4;

QRgb hatchAt(int x, int y)
{
    return oracle::pattern(kHatchStyle, x, y, kMagenta,
                           QApplication::palette().color(QPalette::Button).rgb());
}

// What a picture box shows once the repaints that are due have run.
QImage shown(runtime::PictureBox* box)
{
    QCoreApplication::processEvents();
    return onScreen(box);
}

#define COMPARE_PICTURES(actual, expected)                                                         \
    do {                                                                                           \
        const QImage recorded = (actual);                                                          \
        recordPixels(recorded);                                                                    \
        const QString difference = differences(recorded, expected);                                \
        QVERIFY2(difference.isEmpty(), qPrintable(difference));                                    \
    } while (false)

// A box showing only a picture: the picture upright at its own size from the top-left corner,
// clipped to the box, on the background colour (the toolkit's button face), which shows through
// where the picture is transparent.
QImage pictureOnBackground(const QString& pictureFile, const runtime::PictureBox* box)
{
    QImage expected(box->innerScreenRect().size(), QImage::Format_RGB32);
    expected.fill(QApplication::palette().color(QPalette::Button));
    QImageReader reader(pictureFile);
    reader.setAutoTransform(true);
    QPainter painter(&expected);
    painter.drawImage(0, 0, reader.read());
    return expected;
}

// "Copy 2": the source combined one for one into the top-left of the destination, the rest
// unchanged.
QImage expectedBitBlt(QImage destination, const QImage& source, std::int32_t code)
{
    const int width = std::min(source.width(), destination.width());
    const int height = std::min(source.height(), destination.height());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            destination.setPixel(x, y,
                                 oracle::apply(std::uint32_t(code), hatchAt(x, y),
                                               source.pixel(x, y), destination.pixel(x, y)));
        }
    }
    return destination;
}

// "Copy": the source stretched over the whole destination, combined with what was there.
QImage expectedStretch(QImage destination, const QImage& source, std::int32_t code)
{
    const oracle::Stretch stretch(0, 0, destination.width(), destination.height(), 0, 0,
                                  source.width(), source.height());
    for (int y = 0; y < destination.height(); ++y) {
        for (int x = 0; x < destination.width(); ++x) {
            const std::optional<oracle::Stretch::Point> from = stretch.sample(x, y);
            if (!from) {
                continue;
            }
            const QRgb s = source.pixel(int(from->x), int(from->y));
            destination.setPixel(
                x, y,
                oracle::apply(std::uint32_t(code), hatchAt(x, y), s, destination.pixel(x, y)));
        }
    }
    return destination;
}

// Opens the window as the user does, from the main menu, and makes it the active window.
Form3& openWindow()
{
    QTest::mouseClick(defaultInstance<Form1>().Command2, Qt::LeftButton);
    Form3& window = defaultInstance<Form3>();
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowActive(&window)) {
        qWarning("Form3 did not become the active window");
    }
    return window;
}

// A click on the round indicator of an option button.
void clickOption(Form3& window, int index)
{
    runtime::OptionButton* option = window.Option1->Item(index);
    QStyleOptionButton style;
    style.initFrom(option);
    const QRect indicator =
        option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style, option);
    QTest::mouseClick(option, Qt::LeftButton, {}, indicator.center());
}

void click(runtime::CommandButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Replaces Text1's text in one edit: everything selected, then pasted over or deleted.
void enterCode(Form3& window, const QString& code)
{
    clickIntoText(window);
    pressKey(&window, Qt::Key_A, Qt::ControlModifier);
    if (code.isEmpty()) {
        pressKey(&window, Qt::Key_Backspace);
    } else {
        QGuiApplication::clipboard()->setText(code);
        pressKey(&window, Qt::Key_V, Qt::ControlModifier);
    }
}

// Types a code into the emptied Text1 one key at a time, as a person must: every edit moves the
// focus to option 13, so each key needs a click back into the box first.
void typeCode(Form3& window, const QString& code)
{
    enterCode(window, QString());
    for (QChar c : code) {
        clickIntoText(window);
        QTest::keyClick(window.windowHandle(), c.toLatin1());
    }
}

// The text of the tool tip that a control shows when the pointer rests on it (a tool tip that
// looks like markup is shown as markup).
QString shownToolTip(QWidget* widget)
{
    const QPoint centre = widget->rect().center();
    QHelpEvent event(QEvent::ToolTip, centre, widget->mapToGlobal(centre));
    QApplication::sendEvent(widget, &event);
    const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
}

// The file "Restore image" reads: foto_ru.jpg in the folder the program calls its own.
QString pictureFile()
{
    return runtime::App.Path() + QStringLiteral("/foto_ru.jpg");
}

enum class PictureFile {
    Installed,
    Other,
    Turned,
    Transparent,
    Missing,
    LinkToNothing,
    LoopOfLinks,
    NoPicture,
    Damaged,
    CutInHalf,
    Folder
};

// Smaller than Picture2, so the background shows around it; wider than high, and of four
// colours, so a picture turned or mirrored shows.
QImage smallerPicture()
{
    QImage other(48, 40, QImage::Format_RGB32);
    for (int y = 0; y < other.height(); ++y) {
        for (int x = 0; x < other.width(); ++x) {
            other.setPixel(x, y, qRgb(x < 24 ? 220 : 20, y < 20 ? 200 : 30, 120));
        }
    }
    return other;
}

QByteArray jpeg(const QImage& image)
{
    return encoded(image, "JPEG", 95);
}

} // namespace

Q_DECLARE_METATYPE(PictureFile)

class tst_RopWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { startProgram(); }
    void cleanup();

    void entryShowsThePicturesAndSelectsTheFirstOperation();
    void clickingAnOptionSetsItsCode();
    void typingSelectsOptionThirteenAndTakesTheText();
    void oneEditTakesTheWholeText_data();
    void oneEditTakesTheWholeText();
    void pastedLineIsTheCodeItShows_data();
    void pastedLineIsTheCodeItShows();
    void undoKeepsTheLastHundredEdits();
    void copiesFollowThePerBitModel_data();
    void copiesFollowThePerBitModel();
    void dstInvertTwiceGivesBackThePicture_data();
    void dstInvertTwiceGivesBackThePicture();
    void restoreImageShowsTheFile_data();
    void restoreImageShowsTheFile();
    void secondVisitKeepsTextAndDrawing();
    void optionsExplainTheirOperations();
    void typedCodeIsExplained_data();
    void typedCodeIsExplained();
    void explanationFollowsEveryChange();
    void badCodeIsReportedAndNothingIsPainted_data();
    void badCodeIsReportedAndNothingIsPainted();
    void badPictureFileIsReportedAndPicture2Kept_data();
    void badPictureFileIsReportedAndPicture2Kept();
    void screenReaderHearsWhatEachButtonDid();

private:
    void usePictureFile(PictureFile situation);

    // The folder of the case's own foto_ru.jpg.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void tst_RopWindow::initTestCase()
{
    // Each run must really measure at its density, where every size comes out different.
    checkScreenDensity();
}

void tst_RopWindow::cleanup()
{
    stopProgram();
    m_folder.reset();
}

// The installed picture is the one the build put beside the executable, which the program's own
// folder holds. Any other situation is set up in a new folder of the case's own, which the
// program is told is its folder; the files beside the executable are never touched.
void tst_RopWindow::usePictureFile(PictureFile situation)
{
    if (situation == PictureFile::Installed) {
        QVERIFY(QFile::exists(pictureFile()));
        return;
    }
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    program().setAppPath(m_folder->path());
    switch (situation) {
    case PictureFile::Installed:
    case PictureFile::Missing:
        break;
    case PictureFile::Other:
        QVERIFY(writeFile(pictureFile(), jpeg(smallerPicture())));
        break;
    case PictureFile::Turned:
        QVERIFY(writeFile(pictureFile(), withOrientation(jpeg(smallerPicture()), 6)));
        break;
    case PictureFile::Transparent: {
        // A PNG, whatever the name says; its left half is see-through.
        QImage glass = smallerPicture().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < glass.height(); ++y) {
            for (int x = 0; x < glass.width() / 2; ++x) {
                glass.setPixel(x, y, qRgba(255, 0, 0, 0));
            }
        }
        QVERIFY(glass.save(pictureFile(), "PNG"));
        break;
    }
    case PictureFile::LinkToNothing:
        QVERIFY(QFile::link(QStringLiteral("gone.jpg"), pictureFile()));
        break;
    case PictureFile::LoopOfLinks:
        QVERIFY(QFile::link(QStringLiteral("foto_ru.jpg"), pictureFile()));
        break;
    case PictureFile::NoPicture:
        QVERIFY(writeFile(pictureFile(), "this is no JPEG, only some text\n"));
        break;
    case PictureFile::Damaged:
        QVERIFY(writeFile(pictureFile(), jpeg(smallerPicture()).left(120)));
        break;
    case PictureFile::CutInHalf: {
        // Half of its pixel data: the part after the start of scan.
        const QByteArray whole = jpeg(smallerPicture());
        const qsizetype scan = whole.indexOf(QByteArray("\xFF\xDA", 2));
        QVERIFY(scan > 0);
        QVERIFY(writeFile(pictureFile(), whole.left(scan + (whole.size() - scan) / 2)));
        break;
    }
    case PictureFile::Folder:
        QVERIFY(QDir().mkdir(pictureFile()));
        break;
    }
}

void tst_RopWindow::entryShowsThePicturesAndSelectsTheFirstOperation()
{
    Form3& window = openWindow();
    QCOMPARE(visibleWindows(), QStringList{"Form3"});
    COMPARE_PICTURES(shown(window.Picture1),
                     pictureOnBackground(":/pictures/alarm_clock.jpg", window.Picture1));
    COMPARE_PICTURES(shown(window.Picture2),
                     pictureOnBackground(":/pictures/sea_shells.jpg", window.Picture2));
    QCOMPARE(window.Option1->selected(), window.Option1->Item(0));
    QCOMPARE(window.focusWidget(), window.Option1->Item(0));
    QCOMPARE(window.CurrentOpCode, QString("5570569"));
    // Option 13 takes its code from Text1, never from the catalogue.
    QCOMPARE(window.OpCodes[kTypedOption], QString());
    QCOMPARE(window.Text1->Text(), QString("&H10289"));
    QVERIFY(reportedErrors().empty());
}

void tst_RopWindow::clickingAnOptionSetsItsCode()
{
    Form3& window = openWindow();
    // Option 0 is selected on entry, so it comes last to be a change.
    for (int index : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, kTypedOption, 0}) {
        const bool typed = index == kTypedOption;
        runtime::OptionButton* option = window.Option1->Item(index);
        QCOMPARE(option->text(), QString(typed ? "" : kCatalogue[index].caption));
        clickOption(window, index);
        QVERIFY2(window.Option1->selected() == option, qPrintable(QString::number(index)));
        QCOMPARE(window.CurrentOpCode, QString(typed ? "&H10289" : kCatalogue[index].text));
    }
    QVERIFY(reportedErrors().empty());
}

// Each edit selects option 13 and moves the focus there, so a code is typed one click and one
// key at a time; a key pressed without clicking back does not reach the text box.
void tst_RopWindow::typingSelectsOptionThirteenAndTakesTheText()
{
    Form3& window = openWindow();
    runtime::OptionButton* typedOption = window.Option1->Item(kTypedOption);
    QSignalSpy selections(typedOption, &QAbstractButton::toggled);
    clickOption(window, 5);

    clickIntoText(window);
    QCOMPARE(window.focusWidget(), window.Text1);
    pressKey(&window, Qt::Key_5);
    QCOMPARE(window.Text1->Text(), QString("&H102895"));
    QCOMPARE(window.Option1->selected(), typedOption);
    QCOMPARE(window.focusWidget(), typedOption);
    QCOMPARE(window.CurrentOpCode, QString("&H102895"));
    QCOMPARE(selections.count(), 1);

    pressKey(&window, Qt::Key_7);
    QCOMPARE(window.Text1->Text(), QString("&H102895"));
    QCOMPARE(window.CurrentOpCode, QString("&H102895"));

    // With option 13 already selected only the focus moves, and the text is taken again.
    clickIntoText(window);
    pressKey(&window, Qt::Key_7);
    QCOMPARE(window.Text1->Text(), QString("&H1028957"));
    QCOMPARE(window.CurrentOpCode, QString("&H1028957"));
    QCOMPARE(window.Option1->selected(), typedOption);
    QCOMPARE(window.focusWidget(), typedOption);
    QCOMPARE(selections.count(), 1);
    QVERIFY(reportedErrors().empty());
}

void tst_RopWindow::oneEditTakesTheWholeText_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("paste") << "13369376";
    QTest::newRow("clear") << "";
}

void tst_RopWindow::oneEditTakesTheWholeText()
{
    QFETCH(QString, code);
    Form3& window = openWindow();
    clickOption(window, 2);
    QSignalSpy edits(window.Text1, &QLineEdit::textEdited);
    enterCode(window, code);
    QCOMPARE(edits.count(), 1);
    QCOMPARE(window.Text1->Text(), code);
    QCOMPARE(window.CurrentOpCode, code);
    QCOMPARE(window.Option1->selected(), window.Option1->Item(kTypedOption));
    QCOMPARE(window.focusWidget(), window.Option1->Item(kTypedOption));
    QVERIFY(reportedErrors().empty());
}

void tst_RopWindow::pastedLineIsTheCodeItShows_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shownInMessage");
    QTest::newRow("a line copied with its line break") << "13369376\n" << QString();
    QTest::newRow("a line from another system") << "&HCC0020\r\n" << QString();
    QTest::newRow("no-break and thin spaces around")
        << QStringLiteral("\u00A013369376\u2009") << QString();
    QTest::newRow("two lines") << "1336\n9376\n" << QStringLiteral("\"1336⏎9376⏎\"");
}

// White space around a pasted code, line breaks included, is no part of it: the copy is the one
// the code names. A line break inside it is an error whose message shows the text on one line.
void tst_RopWindow::pastedLineIsTheCodeItShows()
{
    QFETCH(QString, pasted);
    QFETCH(QString, shownInMessage);
    Form3& window = openWindow();
    enterCode(window, pasted);
    QCOMPARE(window.Text1->Text(), pasted);
    QCOMPARE(window.CurrentOpCode, pasted);
    const QImage before = shown(window.Picture2);
    click(window.Command1);
    if (shownInMessage.isEmpty()) {
        COMPARE_PICTURES(shown(window.Picture2),
                         expectedStretch(before, shown(window.Picture1), kCatalogue[8].code));
        QVERIFY(reportedErrors().empty());
        return;
    }
    QCOMPARE(reportedErrors().size(), std::size_t(1));
    const QString message = reportedErrors().front().message();
    QVERIFY2(message.contains(shownInMessage), qPrintable(message));
    QVERIFY2(!message.contains(u'\n'), qPrintable(message));
    COMPARE_PICTURES(shown(window.Picture2), before);
}

// Undo takes back edits one at a time, each a Change of its own, up to the last hundred; redo
// brings them back. The history stays that short however long the session, and the toolkit keeps
// none of its own beside it.
void tst_RopWindow::undoKeepsTheLastHundredEdits()
{
    Form3& window = openWindow();
    const QString start = window.Text1->Text();
    QString typed;
    for (int i = 0; i < 120; ++i) {
        clickIntoText(window);
        const QChar digit = QChar(u'0' + i % 10);
        QTest::keyClick(window.windowHandle(), digit.toLatin1());
        typed += digit;
    }
    QCOMPARE(window.Text1->Text(), start + typed);
    QCOMPARE(window.Text1->history().undoSteps(), runtime::EditHistory::kMaxSteps);
    QVERIFY(!window.Text1->isUndoAvailable());

    // Past the hundredth, undo finds nothing more: no edit, so the focus stays in the box.
    for (int i = 0; i < 120; ++i) {
        clickIntoText(window);
        pressKey(&window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window.focusWidget(),
                 i < 100 ? static_cast<QWidget*>(window.Option1->Item(kTypedOption))
                         : window.Text1);
    }
    QCOMPARE(window.Text1->Text(), start + typed.left(20));
    QCOMPARE(window.CurrentOpCode, window.Text1->Text());

    clickIntoText(window);
    pressKey(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(window.Text1->Text(), start + typed.left(21));
    QCOMPARE(window.CurrentOpCode, window.Text1->Text());

    // The context menu's Undo is the same step back.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(4, 4),
                                window.Text1->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(window.Text1, &menuEvent);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction* undo = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(QLatin1String("&Undo"))) {
            undo = action;
        }
    }
    QVERIFY(undo && undo->isEnabled());
    undo->trigger();
    menu->close();
    QCOMPARE(window.Text1->Text(), start + typed.left(20));
    QCOMPARE(window.CurrentOpCode, window.Text1->Text());
    QVERIFY(reportedErrors().empty());
}

void tst_RopWindow::copiesFollowThePerBitModel_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("code");
    for (int index = 0; index < 13; ++index) {
        QTest::newRow(kCatalogue[index].caption) << index << QString() << kCatalogue[index].code;
    }
    QTest::newRow("option 13 with the text it starts with")
        << kTypedOption << QString() << 0x00010289;
    QTest::newRow("typed decimal") << kTypedOption << "9830761" << 0x00960169;
    QTest::newRow("typed 0: black") << kTypedOption << "0" << 0;
    QTest::newRow("typed -1: white") << kTypedOption << "-1" << -1;
    QTest::newRow("typed with a nonsense low word") << kTypedOption << "&HB8BEEF" << 0x00B8BEEF;
}

// "Copy 2" combines what Picture1 shows into the top-left of Picture2; "Copy" then stretches
// Picture1's picture over all of Picture2 and combines it with what "Copy 2" left there.
void tst_RopWindow::copiesFollowThePerBitModel()
{
    QFETCH(int, option);
    QFETCH(QString, typed);
    QFETCH(int, code);
    Form3& window = openWindow();
    if (typed.isEmpty()) {
        clickOption(window, option);
    } else {
        enterCode(window, typed);
    }
    QCOMPARE(window.Option1->selected(), window.Option1->Item(option));

    const QImage source = shown(window.Picture1);
    const QImage original = shown(window.Picture2);
    // The copied rectangle leaves a band of Picture2 on the right and at the bottom.
    QVERIFY(source.width() < original.width() && source.height() < original.height());

    click(window.Command4);
    // "Copy 2" refreshes Picture2 before it returns.
    const QImage afterBitBlt = onScreen(window.Picture2);
    COMPARE_PICTURES(afterBitBlt, expectedBitBlt(original, source, code));

    click(window.Command1);
    COMPARE_PICTURES(shown(window.Picture2), expectedStretch(afterBitBlt, source, code));
    QVERIFY(reportedErrors().empty());
}

void tst_RopWindow::dstInvertTwiceGivesBackThePicture_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Copy") << "Command1";
    QTest::newRow("Copy 2") << "Command4";
}

void tst_RopWindow::dstInvertTwiceGivesBackThePicture()
{
    QFETCH(QString, button);
    Form3& window = openWindow();
    const QImage original = shown(window.Picture2);
    auto* copy = window.control<runtime::CommandButton>(button);
    click(copy);
    QVERIFY(shown(window.Picture2) != original);
    click(copy);
    COMPARE_PICTURES(shown(window.Picture2), original);
    QVERIFY(reportedErrors().empty());
}

void tst_RopWindow::restoreImageShowsTheFile_data()
{
    QTest::addColumn<PictureFile>("file");
    QTest::newRow("the installed picture") << PictureFile::Installed;
    QTest::newRow("a smaller picture in its place") << PictureFile::Other;
    QTest::newRow("a photo taken with the camera turned") << PictureFile::Turned;
    QTest::newRow("a picture with transparency") << PictureFile::Transparent;
}

// The file's picture replaces Picture2's picture and everything drawn on it.
void tst_RopWindow::restoreImageShowsTheFile()
{
    QFETCH(PictureFile, file);
    usePictureFile(file);
    if (QTest::currentTestFailed()) {
        return;
    }
    Form3& window = openWindow();
    click(window.Command4);
    click(window.Command1);

    click(window.Command3);
    const QImage expected = pictureOnBackground(pictureFile(), window.Picture2);
    COMPARE_PICTURES(shown(window.Picture2), expected);

    // The restored picture is what the next copy combines with.
    click(window.Command4);
    COMPARE_PICTURES(shown(window.Picture2),
                     expectedBitBlt(expected, shown(window.Picture1), kCatalogue[0].code));
    QVERIFY(reportedErrors().empty());
}

// Leaving by "Exit" and coming back selects option 0 again; Text1 keeps its text and Picture2
// its drawing.
void tst_RopWindow::secondVisitKeepsTextAndDrawing()
{
    Form3& window = openWindow();
    const QImage original = shown(window.Picture2);
    clickOption(window, 11);
    click(window.Command4);
    clickIntoText(window);
    pressKey(&window, Qt::Key_9);
    const QImage drawn = shown(window.Picture2);
    QVERIFY(drawn != original);

    click(window.Command2);
    QCOMPARE(visibleWindows(), QStringList{"Form1"});
    QCOMPARE(&openWindow(), &window);
    QCOMPARE(visibleWindows(), QStringList{"Form3"});
    QCOMPARE(window.Option1->selected(), window.Option1->Item(0));
    QCOMPARE(window.CurrentOpCode, QString("5570569"));
    QCOMPARE(window.Text1->Text(), QString("&H102899"));
    COMPARE_PICTURES(shown(window.Picture2), drawn);
    QVERIFY(reportedErrors().empty());
}

// Each named option's tool tip gives its published name, its formula and its full code, read
// from the window's OpCodes; option 13 and Text1 explain the code that Text1 holds from the start.
void tst_RopWindow::optionsExplainTheirOperations()
{
    Form3& window = openWindow();
    for (int index = 0; index < kTypedOption; ++index) {
        const CatalogueEntry& entry = kCatalogue[index];
        const QString code = QString::number(entry.code, 16).toUpper().rightJustified(8, '0');
        QCOMPARE(shownToolTip(window.Option1->Item(index)),
                 QStringLiteral("%1 (code &H%2)").arg(entry.explanation, code));
    }
    // The tips explain the codes the window keeps in OpCodes, whatever they hold now.
    window.OpCodes[4] = QStringLiteral("13369376");
    QCOMPARE(shownToolTip(window.Option1->Item(4)), QStringLiteral("SRCCOPY: S (code &H00CC0020)"));
    const QString stored = shownToolTip(window.Text1);
    QVERIFY2(stored.startsWith("Code &H00010289 = 66185, operation 01"), qPrintable(stored));
    QVERIFY2(stored.endsWith("\n~(P | S | D)"), qPrintable(stored));
    QCOMPARE(shownToolTip(window.Option1->Item(kTypedOption)),
             "The code typed in the box to the right:\n" + stored + kExplorerLine);
    QVERIFY(reportedErrors().empty());
}

void tst_RopWindow::typedCodeIsExplained_data()
{
    QTest::addColumn<QString>("typed");
    // The tool tip's lines; none for a text that is no code.
    QTest::addColumn<QStringList>("explanation");
    QTest::newRow("named operation in hexadecimal")
        << "&HCC0020"
        << QStringList{"Code &H00CC0020 = 13369376, operation CC (bits 16 to 23)", "SRCCOPY: S"};
    QTest::newRow("operation without a name, in decimal")
        << "9830761"
        << QStringList{"Code &H00960169 = 9830761, operation 96 (bits 16 to 23)", "P ^ S ^ D"};
    QTest::newRow("named operation, other low bits")
        << "-1"
        << QStringList{"Code &HFFFFFFFF = -1, operation FF (bits 16 to 23)",
                       "WHITENESS: 1 (published code &HFF0062)"};
    QTest::newRow("operation in the low byte, hexadecimal")
        << "&HCC"
        << QStringList{"Code &H000000CC = 204, operation 00 (bits 16 to 23)", "BLACKNESS: 0",
                       "The operation is in bits 16 to 23, so you probably meant &HCC0020 = "
                       "13369376, SRCCOPY: S"};
    QTest::newRow("operation in the low byte, decimal")
        << "204"
        << QStringList{"Code &H000000CC = 204, operation 00 (bits 16 to 23)", "BLACKNESS: 0",
                       "The operation is in bits 16 to 23, so you probably meant &HCC0020 = "
                       "13369376, SRCCOPY: S"};
    QTest::newRow("unnamed operation in the low byte")
        << "&H96"
        << QStringList{"Code &H00000096 = 150, operation 00 (bits 16 to 23)", "BLACKNESS: 0",
                       "The operation is in bits 16 to 23, so you probably meant &H960000 = "
                       "9830400, P ^ S ^ D"};
    // BLACKNESS's own published code has its operation byte empty: nothing else was meant.
    QTest::newRow("published code with the operation byte empty")
        << "&H42"
        << QStringList{"Code &H00000042 = 66, operation 00 (bits 16 to 23)", "BLACKNESS: 0"};
    QTest::newRow("no operation in the low byte either")
        << "&H2000"
        << QStringList{"Code &H00002000 = 8192, operation 00 (bits 16 to 23)",
                       "BLACKNESS: 0 (published code &H42)"};
    QTest::newRow("no number") << "12x" << QStringList();
    QTest::newRow("no digits") << "&H" << QStringList();
    QTest::newRow("beyond 32 bits") << "99999999999" << QStringList();
    // A tool tip that looks like markup would be shown as markup: the text must show as typed.
    QTest::newRow("looks like markup") << "<b>2</b>" << QStringList();
}

// A code typed key by key is explained in Text1's tool tip and option 13's before it is used;
// a text that is no code is explained by the very message that "Copy" then reports.
void tst_RopWindow::typedCodeIsExplained()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, explanation);
    Form3& window = openWindow();
    typeCode(window, typed);
    QCOMPARE(window.Text1->Text(), typed);
    const QString tip = shownToolTip(window.Text1);
    QCOMPARE(shownToolTip(window.Option1->Item(kTypedOption)),
             "The code typed in the box to the right:\n" + tip + kExplorerLine);
    if (!explanation.isEmpty()) {
        QCOMPARE(tip, explanation.join('\n'));
        QVERIFY(reportedErrors().empty());
        return;
    }
    click(window.Command1);
    QCOMPARE(reportedErrors().size(), std::size_t(1));
    // The message "Copy" reports, then every form a code may take.
    QCOMPARE(tip, reportedErrors().front().message() + '\n' + runtime::numberRules());
    QVERIFY2(tip.contains('"' + typed + '"'), qPrintable(tip));
}

// The explanation follows the text through a paste, an undo and a change the program makes.
void tst_RopWindow::explanationFollowsEveryChange()
{
    Form3& window = openWindow();
    enterCode(window, "&H5A0049");
    QVERIFY2(shownToolTip(window.Text1).contains("\nPATINVERT: P ^ D"),
             qPrintable(shownToolTip(window.Text1)));

    clickIntoText(window);
    pressKey(&window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.Text1->Text(), QString("&H10289"));
    QVERIFY2(shownToolTip(window.Text1).endsWith("\n~(P | S | D)"),
             qPrintable(shownToolTip(window.Text1)));

    window.Text1->setText("&HEE0086");
    QVERIFY2(shownToolTip(window.Text1).contains("\nSRCPAINT: S | D"),
             qPrintable(shownToolTip(window.Text1)));
    QVERIFY2(shownToolTip(window.Option1->Item(kTypedOption)).contains("\nSRCPAINT: S | D"),
             qPrintable(shownToolTip(window.Option1->Item(kTypedOption))));
    QVERIFY(reportedErrors().empty());
}

void tst_RopWindow::badCodeIsReportedAndNothingIsPainted_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("button");
    const std::pair<const char*, const char*> buttons[] = {{"Copy", "Command1"},
                                                           {"Copy 2", "Command4"}};
    const std::pair<const char*, QString> codes[] = {
        {"a word", "copy"}, {"empty", ""}, {"beyond 32 bits", "99999999999"}};
    // The empty box is named as such; other texts are quoted.
    for (const auto& [codeName, code] : codes) {
        for (const auto& [caption, button] : buttons) {
            QTest::addRow("%s, %s", codeName, caption) << code << QString(button);
        }
    }
}

// A code that is no 32-bit number is reported, names the text, and the program runs on with
// Picture2 untouched.
void tst_RopWindow::badCodeIsReportedAndNothingIsPainted()
{
    QFETCH(QString, code);
    QFETCH(QString, button);
    Form3& window = openWindow();
    enterCode(window, code);
    QCOMPARE(window.CurrentOpCode, code);
    const QImage before = shown(window.Picture2);

    click(window.control<runtime::CommandButton>(button));
    QCOMPARE(reportedErrors().size(), std::size_t(1));
    const RuntimeError& error = reportedErrors().front();
    QCOMPARE(error.cause(), RuntimeError::Cause::UserInput);
    const QString named = code.isEmpty() ? QStringLiteral("The code is empty.") : '"' + code + '"';
    QVERIFY2(error.message().contains(named), qPrintable(error.message()));
    COMPARE_PICTURES(shown(window.Picture2), before);
    QCOMPARE(visibleWindows(), QStringList{"Form3"});
    QVERIFY(!program().hasEnded());
}

void tst_RopWindow::badPictureFileIsReportedAndPicture2Kept_data()
{
    QTest::addColumn<PictureFile>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << PictureFile::Missing << "the file does not exist";
    // {gone.jpg}: gone.jpg beside the case's foto_ru.jpg.
    QTest::newRow("a link to nothing")
        << PictureFile::LinkToNothing
        << "it is a symbolic link to \"{gone.jpg}\", which does not exist";
    QTest::newRow("a link to itself")
        << PictureFile::LoopOfLinks << "it is a symbolic link in a loop of links";
    QTest::newRow("no picture") << PictureFile::NoPicture << "it is not a picture";
    QTest::newRow("damaged") << PictureFile::Damaged << "the picture is damaged or incomplete";
    QTest::newRow("cut in half") << PictureFile::CutInHalf
                                 << "the picture is damaged or incomplete: the file ends before "
                                    "the picture does";
    QTest::newRow("a folder") << PictureFile::Folder << "it is a folder";
}

// A picture file that cannot be shown is reported by its full name; Picture2 keeps what was drawn.
void tst_RopWindow::badPictureFileIsReportedAndPicture2Kept()
{
    QFETCH(PictureFile, file);
    QFETCH(QString, reason);
    usePictureFile(file);
    if (QTest::currentTestFailed()) {
        return;
    }
    reason.replace("{gone.jpg}", QDir::toNativeSeparators(runtime::App.Path() + "/gone.jpg"));
    Form3& window = openWindow();
    click(window.Command4);
    const QImage drawn = shown(window.Picture2);

    click(window.Command3);
    QCOMPARE(reportedErrors().size(), std::size_t(1));
    const RuntimeError& error = reportedErrors().front();
    QCOMPARE(error.cause(), RuntimeError::Cause::UserInput);
    // The file, the reason, what is accepted.
    QVERIFY2(error.message().startsWith("Cannot load \"" + QDir::toNativeSeparators(pictureFile()) +
                                        "\": " + reason),
             qPrintable(error.message()));
    // The formats only for a file that is no picture.
    QCOMPARE(error.message().contains("Accepted: a JPEG, PNG, BMP or GIF picture"),
             file == PictureFile::NoPicture);
    COMPARE_PICTURES(shown(window.Picture2), drawn);
    QCOMPARE(visibleWindows(), QStringList{"Form3"});
    QVERIFY(!program().hasEnded());
}

// A screen reader hears each copy through Picture2's description: the button, the operation and
// where; "Restore image" names the file. (That each change is announced, a repeated copy too, is
// seen on the accessibility bus: tests/e2e/screen_reader.py.)
void tst_RopWindow::screenReaderHearsWhatEachButtonDid()
{
    Form3& window = openWindow();
    QCOMPARE(window.Picture2->accessibleName(), QString("Destination picture"));
    QCOMPARE(window.Picture2->accessibleDescription(),
             QString("Sea shells on sand, 300 × 249 pixels."));
    const QString inner = QStringLiteral("%1 × %2 pixels")
                              .arg(window.Picture2->ScaleWidth())
                              .arg(window.Picture2->ScaleHeight());
    const QString source = QStringLiteral("%1 × %2 pixels")
                               .arg(window.Picture1->ScaleWidth())
                               .arg(window.Picture1->ScaleHeight());
    clickOption(window, 11);
    std::vector<QString> heard;
    for (runtime::CommandButton* button : {window.Command1, window.Command4, window.Command3}) {
        click(button);
        heard.push_back(window.Picture2->accessibleDescription());
    }
    const std::vector<QString> expected = {
        "Copy under SRCINVERT, S ^ D, stretched over the whole picture, " + inner +
            ". Sea shells on sand, 300 × 249 pixels.",
        "Copy 2 under SRCINVERT, S ^ D, " + source +
            " at the top-left. Sea shells on sand, 300 × 249 pixels.",
        "foto_ru.jpg, 300 × 249 pixels."};
    QCOMPARE(heard, expected);

    // The option without a caption and the group it belongs to.
    QCOMPARE(window.Option1->Item(kTypedOption)->accessibleName(), QString("Typed code"));
    QCOMPARE(window.Option1->Item(kTypedOption)->accessibleDescription(),
             QString("&H10289 — ~(P | S | D)"));
    QCOMPARE(window.Option1->Item(0)->parentWidget()->accessibleName(),
             QString("Raster operation"));
    QVERIFY(reportedErrors().empty());
}

QTEST_MAIN(tst_RopWindow)
#include "tst_rop_window.moc"
