// The program on a machine with little memory left: once the raster operation window is open
// and drawn on, the process caps its own address space a little above what it holds. Restoring
// a photo whose pixels do not fit then says that memory ran out and how much the photo needs;
// the program runs on with Picture2 as it was, and a picture that fits restores afterwards. A
// window made larger than memory allows keeps what it shows and says so too, and the operation
// explorer that has no memory for its cells does not open.

#include "window_test_support.h"

#include <explorer/operation_explorer.h>
#include <rop_window/form3.h>
#include <runtime/core/app_object.h>
#include <runtime/pictures/memory_size.h>
#include <support/address_sanitizer.h>
#include <support/exif_orientation.h>
#include <support/picture_fixtures.h>

#include <gdi/surface.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

using runtime::defaultInstance;
using runtime::RuntimeError;
using namespace testing_support;

namespace {

// What the program may still take once capped: room for a message and a small picture, not
// for the photo below (5000 x 4000 pixels, 76 MiB decoded). The turned photo (27 MiB) fits,
// but turning it upright needs as much again.
constexpr qint64 kHeadroom = 40ll << 20;
constexpr QSize kPhoto(5000, 4000);
constexpr QSize kTurnedPhoto(3000, 2400);

// A field of /proc/self/status in bytes.
qint64 statusBytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return 0;
    }
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).trimmed().split(' ').front().toLongLong() * 1024;
        }
    }
    return 0;
}

// The file "Restore image" reads: foto_ru.jpg in the folder the program calls its own, which
// the test points at a folder of its own.
QString pictureFile()
{
    return runtime::App.Path() + QStringLiteral("/foto_ru.jpg");
}

// Shading with grain, as a photo has.
QImage photo(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    std::uint32_t noise = 7;
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            row[x] = qRgb(x * 255 / size.width(), y * 255 / size.height(), int(noise >> 24));
        }
    }
    return image;
}

QByteArray jpeg(const QImage& image)
{
    return encoded(image, "JPEG", 90);
}

// What a picture box shows, read from its surface.
QImage shownBy(const runtime::PictureBox* box)
{
    return runtime::imageOf(box->canvas().surface()).copy();
}

} // namespace

class tst_LowMemory : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void restoringAPhotoThatDoesNotFitKeepsPicture2();
    void aWindowTooLargeForMemoryKeepsWhatItShows();
    void explorerWithoutMemoryForItsCellsDoesNotOpen();

private:
    QTemporaryDir m_folder;
    Form3* m_window = nullptr;
    QByteArray m_turnedPhoto;
    rlimit m_limitBefore{};
    bool m_capped = false;
};

void tst_LowMemory::initTestCase()
{
    if (kAddressSanitizer) {
        QSKIP("AddressSanitizer reserves its shadow memory in the address space");
    }
    QVERIFY(m_folder.isValid());
    startProgram();
    program().setAppPath(m_folder.path());
    QTest::mouseClick(defaultInstance<Form1>().Command2, Qt::LeftButton);
    m_window = &defaultInstance<Form3>();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Picture2 holds a drawing over its picture, which must survive.
    QTest::mouseClick(m_window->Command4, Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(reportedErrors().empty());

    QVERIFY(writeFile(pictureFile(), jpeg(photo(kPhoto))));
    m_turnedPhoto = testing_support::withOrientation(jpeg(photo(kTurnedPhoto)), 6);

    QCOMPARE(getrlimit(RLIMIT_AS, &m_limitBefore), 0);
    const qint64 held = statusBytes("VmSize");
    QVERIFY(held > 0);
    const rlimit cap{rlim_t(held + kHeadroom), m_limitBefore.rlim_max};
    QCOMPARE(setrlimit(RLIMIT_AS, &cap), 0);
    m_capped = true;
}

void tst_LowMemory::cleanupTestCase()
{
    if (m_capped) {
        setrlimit(RLIMIT_AS, &m_limitBefore);
    }
    stopProgram();
}

void tst_LowMemory::restoringAPhotoThatDoesNotFitKeepsPicture2()
{
    const runtime::Picture pictureBefore = m_window->Picture2->Picture();
    const QImage shownBefore = shownBy(m_window->Picture2);

    QTest::mouseClick(m_window->Command3, Qt::LeftButton);
    QCOMPARE(reportedErrors().size(), std::size_t(1));
    const RuntimeError error = reportedErrors().front();
    reportedErrors().clear();
    QCOMPARE(error.cause(), RuntimeError::Cause::OutOfMemory);
    QCOMPARE(error.code(), RuntimeError::Code::OutOfMemory);
    const QString needed =
        QStringLiteral("memory ran out. Its 5000 x 4000 pixels need %1")
            .arg(runtime::memorySize(gdi::Surface::bytesFor(kPhoto.width(), kPhoto.height())));
    QVERIFY2(error.message().contains(needed), qPrintable(error.message()));
    QVERIFY2(error.message().contains(QDir::toNativeSeparators(pictureFile())),
             qPrintable(error.message()));
    QVERIFY2(!error.message().contains(QStringLiteral("damaged")), qPrintable(error.message()));

    QVERIFY(!program().hasEnded());
    QCOMPARE(visibleWindows(), QStringList{"Form3"});
    QCOMPARE(m_window->Picture2->Picture().surface(), pictureBefore.surface());
    QCOMPARE(shownBy(m_window->Picture2), shownBefore);

    // Memory that runs out after the decoding, for the turn, is told the same way.
    QVERIFY(writeFile(pictureFile(), m_turnedPhoto));
    QTest::mouseClick(m_window->Command3, Qt::LeftButton);
    QCOMPARE(reportedErrors().size(), std::size_t(1));
    const RuntimeError turnError = reportedErrors().front();
    reportedErrors().clear();
    QCOMPARE(turnError.cause(), RuntimeError::Cause::OutOfMemory);
    const QString turnNeeded =
        QStringLiteral("memory ran out. Its 3000 x 2400 pixels need %1 to be turned upright")
            .arg(runtime::memorySize(
                2 * gdi::Surface::bytesFor(kTurnedPhoto.width(), kTurnedPhoto.height())));
    QVERIFY2(turnError.message().contains(turnNeeded), qPrintable(turnError.message()));
    QVERIFY(!program().hasEnded());
    QCOMPARE(m_window->Picture2->Picture().surface(), pictureBefore.surface());
    QCOMPARE(shownBy(m_window->Picture2), shownBefore);

    // A picture that fits restores, under the same cap.
    QImage small(48, 40, QImage::Format_RGB32);
    small.fill(qRgb(30, 160, 90));
    QVERIFY(writeFile(pictureFile(), jpeg(small)));
    QTest::mouseClick(m_window->Command3, Qt::LeftButton);
    QVERIFY2(reportedErrors().empty(),
             reportedErrors().empty() ? "" : reportedErrors().front().what());
    QCOMPARE(m_window->Picture2->Picture().width(), 48);
    QCOMPARE(m_window->Picture2->Picture().height(), 40);
    QVERIFY(shownBy(m_window->Picture2) != shownBefore);
}

void tst_LowMemory::aWindowTooLargeForMemoryKeepsWhatItShows()
{
    const QSize sizeBefore = m_window->size();
    const QSize surfaceBefore(m_window->canvas().surface().width(),
                              m_window->canvas().surface().height());
    QCOMPARE(surfaceBefore, sizeBefore);

    // 8000 x 8000 pixels of surface need 244 MiB.
    m_window->resize(8000, 8000);
    QTRY_COMPARE(reportedErrors().size(), std::size_t(1));
    const RuntimeError error = reportedErrors().front();
    reportedErrors().clear();
    QCOMPARE(error.cause(), RuntimeError::Cause::OutOfMemory);
    QVERIFY2(error.message().contains(QStringLiteral("Form3 cannot show 8000 x 8000 pixels, "
                                                     "which need 244 MiB")),
             qPrintable(error.message()));
    QCOMPARE(QSize(m_window->canvas().surface().width(), m_window->canvas().surface().height()),
             surfaceBefore);
    QVERIFY(!program().hasEnded());

    m_window->resize(sizeBefore);
    QCoreApplication::processEvents();
    QVERIFY(reportedErrors().empty());
    QCOMPARE(QSize(m_window->canvas().surface().width(), m_window->canvas().surface().height()),
             sizeBefore);
}

// With almost nothing left, Ctrl+E gives the memory message and opens no explorer; the window
// keeps what it shows, and once memory is back the explorer opens.
void tst_LowMemory::explorerWithoutMemoryForItsCellsDoesNotOpen()
{
    const QImage shownBefore = shownBy(m_window->Picture2);
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // Blocks of 256 KiB take what the cap leaves; one is given back, less than the cells need
    // on any screen.
    std::vector<void*> ballast;
    while (void* block = std::malloc(std::size_t(256) << 10)) {
        ballast.push_back(block);
    }
    if (!ballast.empty()) {
        std::free(ballast.back());
        ballast.pop_back();
    }
    QTest::keyClick(m_window->windowHandle(), Qt::Key_E, Qt::ControlModifier);
    const std::vector<RuntimeError> errors = reportedErrors();
    reportedErrors().clear();
    for (void* block : ballast) {
        std::free(block);
    }
    QCOMPARE(errors.size(), std::size_t(1));
    QCOMPARE(errors.front().cause(), RuntimeError::Cause::OutOfMemory);
    QVERIFY2(errors.front().message().startsWith(QStringLiteral("Memory ran out")),
             qPrintable(errors.front().message()));
    QVERIFY(!program().hasEnded());
    QVERIFY(!explorer::OperationExplorer::of(*m_window));
    QCOMPARE(shownBy(m_window->Picture2), shownBefore);

    QTest::keyClick(m_window->windowHandle(), Qt::Key_E, Qt::ControlModifier);
    QVERIFY2(reportedErrors().empty(),
             reportedErrors().empty() ? "" : reportedErrors().front().what());
    QVERIFY(explorer::OperationExplorer::of(*m_window));
}

QTEST_MAIN(tst_LowMemory)
#include "tst_low_memory.moc"
