#include <runtime/core/app_object.h>
#include <runtime/core/canvas.h>
#include <runtime/core/program.h>
#include <runtime/core/runtime_error.h>
#include <runtime/pictures/embedded_pictures.h>
#include <runtime/pictures/load_picture.h>
#include <runtime/pictures/picture.h>

#include <gdi/device_context_table.h>
#include <gdi/raster_op.h>
#include <support/exif_orientation.h>
#include <support/picture_fixtures.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <deque>

using runtime::RuntimeError;
using testing_support::encoded;
using testing_support::withOrientation;

Q_DECLARE_METATYPE(RuntimeError::Code)

namespace {

// Set in the environment when the test runs itself to report App.Path from another process.
constexpr char kPrintAppPath[] = "ROPDEMO_TEST_PRINT_APP_PATH";

// The CRC of PNG chunks (ISO 3309), bit by bit: fast enough for a few header bytes.
std::uint32_t crc32(const char* data, qsizetype size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i) {
        crc ^= std::uint8_t(data[i]);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void putBigEndian(QByteArray& bytes, qsizetype offset, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        bytes[offset + i] = char(value >> (8 * (size - 1 - i)));
    }
}

// A real PNG whose header claims another size; its pixel data is for 1 x 1.
QByteArray pngClaiming(int width, int height)
{
    QByteArray png = encoded(QImage(1, 1, QImage::Format_RGB32), "PNG");
    // Signature (8), chunk length (4), "IHDR" at 12, width at 16, height at 20, CRC at 29.
    Q_ASSERT(png.mid(12, 4) == "IHDR");
    putBigEndian(png, 16, std::uint32_t(width), 4);
    putBigEndian(png, 20, std::uint32_t(height), 4);
    putBigEndian(png, 29, crc32(png.constData() + 12, 17), 4);
    return png;
}

// A real PNG with one more chunk before its end whose header claims 1.5 GiB, of which the file
// holds three bytes.
QByteArray pngWithLyingChunk()
{
    const QByteArray png = encoded(QImage(3, 3, QImage::Format_RGB32), "PNG");
    Q_ASSERT(png.right(8).left(4) == "IEND");
    QByteArray lie(8, '\0');
    putBigEndian(lie, 0, 0x60000000u, 4);
    lie.replace(4, 4, "tEXt");
    return png.left(png.size() - 12) + lie + "abc";
}

// The largest resident size of this process since the last resetPeakMemory(), in bytes; -1
// where the system does not tell.
qint64 peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
        }
    }
    return -1;
}

bool resetPeakMemory()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// A real JPEG whose frame header claims another size.
QByteArray jpegClaiming(int width, int height)
{
    QByteArray jpeg = encoded(QImage(8, 8, QImage::Format_RGB32), "JPEG");
    // SOF0: FF C0, length (2), precision (1), height (2), width (2).
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    Q_ASSERT(frame > 0);
    putBigEndian(jpeg, frame + 5, std::uint32_t(height), 2);
    putBigEndian(jpeg, frame + 7, std::uint32_t(width), 2);
    return jpeg;
}

// Four 16 x 16 quadrants of flat colour: JPEG keeps flat blocks close to their colour.
QImage quadrants()
{
    QImage image(32, 32, QImage::Format_RGB32);
    const QRgb colours[4] = {qRgb(220, 30, 40), qRgb(20, 200, 60), qRgb(30, 40, 210),
                             qRgb(250, 250, 250)};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            image.setPixel(x, y, colours[(y / 16) * 2 + x / 16]);
        }
    }
    return image;
}

// 64 x 64 pixels of random colours: most of its JPEG is pixel data, not header.
QImage noisy()
{
    QImage image(64, 64, QImage::Format_RGB32);
    QRandomGenerator generator(19);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, generator.generate() | 0xFF000000u);
        }
    }
    return image;
}

// Every channel of `actual` within `tolerance` of `expected`, and the top byte set.
bool closeTo(gdi::Pixel actual, QRgb expected, int tolerance)
{
    return (actual & gdi::kOpaque) == gdi::kOpaque &&
           std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

// 6 x 4 pixels in four colours, as a GIF (Qt writes none): stripes two pixels wide, one colour
// further on each row. The second has the fourth colour transparent.
QByteArray gif(bool transparent)
{
    QByteArray bytes("GIF89a\x06\x00\x04\x00\xF1\x00\x00\xDC\x1E\x28\x14\xC8\x3C\x1E\x28\xD2"
                     "\xFA\xFA\xFA\x21\xF9\x04\x00\x00\x00\x00\x00\x2C\x00\x00\x00\x00\x06\x00"
                     "\x04\x00\x00\x02\x0A\x04\x12\x22\xA8\x33\x3D\x8C\x33\xA8\x00\x00\x3B",
                     57);
    if (transparent) {
        // Graphic control extension: "has a transparent colour", and it is colour 3.
        bytes[28] = 0x01;
        bytes[31] = 0x03;
    }
    return bytes;
}

// Four flat colours in quadrants of a picture twice as wide as high: any turn or mirror moves
// them somewhere else, and a quarter turn changes the size.
QImage wideQuadrants()
{
    return quadrants().scaled(64, 32);
}

// A picture with every kind of transparency: opaque, half, faint and fully transparent
// pixels, in colours that differ from any background used below.
QImage translucent()
{
    QImage image(24, 10, QImage::Format_ARGB32);
    const int alphas[] = {255, 128, 20, 0};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgba(200 - x * 7, 40 + y * 15, 90, alphas[(x / 6) % 4]));
        }
    }
    return image;
}

// `image` laid over a background of `background`, by Qt's painter: the independent oracle of
// what a canvas shows of a transparent picture.
QImage overBackground(const QImage& image, QRgb background)
{
    QImage result(image.size(), QImage::Format_RGB32);
    result.fill(background);
    QPainter painter(&result);
    painter.drawImage(0, 0, image);
    return result;
}

// Loads a picture that must load; an error fails the test with its message.
runtime::Picture loaded(const QString& path)
{
    try {
        return runtime::LoadPicture(path);
    } catch (const RuntimeError& error) {
        qWarning("%s", error.what());
        return runtime::Picture();
    }
}

QString hex(std::uint32_t value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QChar(u'0'));
}

// Describes the first pixel where the surface differs from the image, or gives an empty text when
// they agree. Colours under fully transparent pixels are nobody's business.
QString firstDifference(const gdi::Surface& surface, const QImage& expected)
{
    const QImage straight = expected.convertToFormat(QImage::Format_ARGB32);
    if (QSize(surface.width(), surface.height()) != straight.size()) {
        return QStringLiteral("%1x%2, expected %3x%4")
            .arg(surface.width())
            .arg(surface.height())
            .arg(straight.width())
            .arg(straight.height());
    }
    for (int y = 0; y < straight.height(); ++y) {
        for (int x = 0; x < straight.width(); ++x) {
            const gdi::Pixel actual = surface.pixel(x, y);
            const QRgb wanted = straight.pixel(x, y);
            const bool same = qAlpha(wanted) == 0 ? (actual >> 24) == 0 : actual == wanted;
            if (!same) {
                return QStringLiteral("(%1, %2): %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(hex(actual), hex(wanted));
            }
        }
    }
    return QString();
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void pictureFromImageCopiesEveryFormat_data();
    void pictureFromImageCopiesEveryFormat();
    void nullImagesGiveNullPictures();
    void imageSharesTheSurfacePixels();

    void loadsPictures_data();
    void loadsPictures();
    void picturesAtTheSideLimitLoad_data();
    void picturesAtTheSideLimitLoad();
    void decodesEveryFormatAsQtDoes_data();
    void decodesEveryFormatAsQtDoes();
    void photosComeOutUpright_data();
    void photosComeOutUpright();
    void transparentPicturesAreLaidOverTheBackground();
    void emptyFileNameGivesNullPicture();
    void refusesFiles_data();
    void refusesFiles();
    void refusesUnreadableFile();
    void aFewBytesCannotClaimAGigabyte();

    void paintPictureStartsAtTheSourceOrigin();
    void canvasWithoutHandleReportsIt();

    void embeddedPicturesAreDecodedOnce();
    void missingEmbeddedPictureIsAFault();

    void appPathIsTheRealExecutableFolder();

private:
    QString writeFixture(const QString& name, const QByteArray& bytes);
    // Runs `call`, which must throw; checks the code, the cause, and that the message names
    // `fileName` and contains `reason`.
    template <typename Call>
    void expectError(Call call, RuntimeError::Code code, RuntimeError::Cause cause,
                     const QString& fileName, const QString& reason);

    QTemporaryDir m_dir;
};

void TestPictures::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

QString TestPictures::writeFixture(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write fixture %s", qPrintable(path));
    }
    return path;
}

template <typename Call>
void TestPictures::expectError(Call call, RuntimeError::Code code, RuntimeError::Cause cause,
                               const QString& fileName, const QString& reason)
{
    try {
        const runtime::Picture picture = call();
        QFAIL(qPrintable(
            QStringLiteral("loaded a %1 x %2 picture").arg(picture.width()).arg(picture.height())));
    } catch (const RuntimeError& error) {
        QCOMPARE(error.code(), code);
        QCOMPARE(error.cause(), cause);
        QVERIFY2(error.message().contains(u'"' + fileName + u'"'), qPrintable(error.message()));
        QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
    }
}

void TestPictures::pictureFromImageCopiesEveryFormat_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<bool>("transparent");

    // Three pixels wide: image rows are 12 bytes apart, surface rows 64, so a copy that ignores
    // either stride shifts the second row.
    const QRgb colours[2][3] = {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
                                {qRgb(10, 20, 30), qRgb(255, 255, 255), qRgb(0, 0, 0)}};
    QImage rgb(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            rgb.setPixel(x, y, colours[y][x]);
        }
    }
    QTest::newRow("RGB32") << rgb << false;
    QTest::newRow("ARGB32, all opaque") << rgb.convertToFormat(QImage::Format_ARGB32) << false;
    QTest::newRow("RGB888") << rgb.convertToFormat(QImage::Format_RGB888) << false;
    QTest::newRow("RGB16") << rgb.convertToFormat(QImage::Format_RGB16) << false;
    QTest::newRow("Indexed8") << rgb.convertToFormat(QImage::Format_Indexed8) << false;
    QTest::newRow("ARGB32 with transparency") << translucent() << true;
    QTest::newRow("premultiplied ARGB32 with transparency")
        << translucent().convertToFormat(QImage::Format_ARGB32_Premultiplied) << true;

    // RGB32 pixels whose unused top byte is zero, as some decoders leave it: the engine needs
    // it set.
    static const std::uint32_t zeroTop[6] = {0x00FF0000, 0x0000FF00, 0x000000FF,
                                             0x000A141E, 0x00FFFFFF, 0x00000000};
    QTest::newRow("RGB32 with top byte 0")
        << QImage(reinterpret_cast<const uchar*>(zeroTop), 3, 2, 12, QImage::Format_RGB32) << false;
}

void TestPictures::pictureFromImageCopiesEveryFormat()
{
    QFETCH(QImage, image);
    QFETCH(bool, transparent);
    const std::optional<runtime::Picture> picture = runtime::pictureFromImage(image);
    QVERIFY(picture);
    QCOMPARE(picture->width(), image.width());
    QCOMPARE(picture->height(), image.height());
    QCOMPARE(picture->hasTransparency(), transparent);
    // The reference: Qt's own conversion to straight alpha.
    const QString difference = firstDifference(*picture->surface(), image);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestPictures::nullImagesGiveNullPictures()
{
    const std::optional<runtime::Picture> fromNull = runtime::pictureFromImage(QImage());
    QVERIFY(fromNull && fromNull->isNull());
    QVERIFY(runtime::imageOf(gdi::Surface()).isNull());
    const runtime::Picture none;
    QVERIFY(none.isNull());
    QVERIFY(none.image().isNull());
}

void TestPictures::imageSharesTheSurfacePixels()
{
    gdi::Surface surface(5, 3, gdi::rgb(1, 2, 3));
    surface.setPixel(4, 2, gdi::rgb(200, 100, 50));
    const runtime::Picture picture(std::move(surface));

    QImage image = picture.image();
    QCOMPARE(image.size(), QSize(5, 3));
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QCOMPARE(image.constBits(), reinterpret_cast<const uchar*>(picture.surface()->bits()));
    QCOMPARE(image.bytesPerLine(), qsizetype(picture.surface()->bytesPerLine()));
    QCOMPARE(image.pixel(4, 2), qRgb(200, 100, 50));
    QCOMPARE(image.pixel(0, 0), qRgb(1, 2, 3));

    // Pictures are immutable: drawing on the image copies it rather than changing the picture
    // every holder shares.
    image.setPixel(4, 2, qRgb(0, 0, 0));
    QCOMPARE(picture.surface()->pixel(4, 2), gdi::rgb(200, 100, 50));
}

void TestPictures::loadsPictures_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("tolerance");

    const QImage image = quadrants();
    // JPEG is lossy; the centres of flat quadrants stay within a few levels at quality 95.
    QTest::newRow("JPEG") << "quadrants.jpg" << encoded(image, "JPEG", 95) << 12;
    QTest::newRow("PNG") << "quadrants.png" << encoded(image, "PNG") << 0;
    QTest::newRow("BMP") << "quadrants.bmp" << encoded(image, "BMP") << 0;
    // The content decides the format, not the name.
    QTest::newRow("PNG named .jpg") << "really_a_png.jpg" << encoded(image, "PNG") << 0;
    QTest::newRow("no extension") << "quadrants" << encoded(image, "JPEG", 95) << 12;
}

void TestPictures::loadsPictures()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(int, tolerance);

    const runtime::Picture picture = loaded(writeFixture(fileName, bytes));
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.width(), 32);
    QCOMPARE(picture.height(), 32);

    const QImage original = quadrants();
    const bool exact = tolerance == 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Lossy formats are checked away from the quadrant edges, where colours bleed.
            const bool nearEdge = (x % 16) < 4 || (x % 16) > 11 || (y % 16) < 4 || (y % 16) > 11;
            if (!exact && nearEdge) {
                continue;
            }
            const gdi::Pixel actual = picture.surface()->pixel(x, y);
            QVERIFY2(closeTo(actual, original.pixel(x, y), tolerance),
                     qPrintable(QStringLiteral("(%1, %2): %3, expected %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(hex(actual), hex(original.pixel(x, y)))));
        }
    }
}

void TestPictures::picturesAtTheSideLimitLoad_data()
{
    QTest::addColumn<QSize>("size");
    // 16384 pixels is the longest side accepted; one row or column of it stays small.
    QTest::newRow("16384 wide") << QSize(16384, 1);
    QTest::newRow("16384 tall") << QSize(1, 16384);
}

// A side of exactly the limit loads, whole: the limit is inclusive.
void TestPictures::picturesAtTheSideLimitLoad()
{
    QFETCH(QSize, size);
    const QRgb teal = qRgb(0, 128, 128);
    QImage image(size, QImage::Format_RGB32);
    image.fill(teal);
    const QString path =
        writeFixture(QStringLiteral("side_%1x%2.png").arg(size.width()).arg(size.height()),
                     encoded(image, "PNG"));
    try {
        const runtime::Picture picture = runtime::LoadPicture(path);
        QCOMPARE(QSize(picture.width(), picture.height()), size);
        QCOMPARE(hex(picture.surface()->pixel(size.width() - 1, size.height() - 1)), hex(teal));
    } catch (const RuntimeError& error) {
        QFAIL(error.what());
    }
}

void TestPictures::decodesEveryFormatAsQtDoes_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("transparent");

    // Decoded straight into the surface: 32 bits a pixel, and 8 bits widened in place.
    const QImage image = quadrants();
    QTest::newRow("JPEG") << "colour.jpg" << encoded(image, "JPEG", 90) << false;
    QTest::newRow("JPEG, grey") << "grey.jpg"
                                << encoded(image.convertToFormat(QImage::Format_Grayscale8), "JPEG",
                                           90)
                                << false;
    QTest::newRow("PNG") << "colour.png" << encoded(image, "PNG") << false;
    QTest::newRow("PNG, alpha") << "alpha.png" << encoded(translucent(), "PNG") << true;
    QTest::newRow("PNG, grey") << "grey.png"
                               << encoded(image.convertToFormat(QImage::Format_Grayscale8), "PNG")
                               << false;
    QTest::newRow("PNG, palette") << "palette.png"
                                  << encoded(image.convertToFormat(QImage::Format_Indexed8), "PNG")
                                  << false;
    QImage palette = translucent().convertToFormat(QImage::Format_Indexed8);
    QTest::newRow("PNG, palette with transparency")
        << "palette_alpha.png" << encoded(palette, "PNG") << true;
    QTest::newRow("BMP") << "colour.bmp" << encoded(image, "BMP") << false;
    // Converted from the decoder's own image: 16 bits a channel, and formats that tell no size
    // before decoding.
    QTest::newRow("PNG, 16 bits a channel")
        << "deep.png" << encoded(translucent().convertToFormat(QImage::Format_RGBA64), "PNG")
        << true;
    QTest::newRow("GIF") << "colour.gif" << gif(false) << false;
    QTest::newRow("GIF, transparent colour") << "alpha.gif" << gif(true) << true;
}

// Whatever route a format takes into the engine's surface, the pixels are those Qt's own
// decoder and conversion give.
void TestPictures::decodesEveryFormatAsQtDoes()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, transparent);
    const QString path = writeFixture(fileName, bytes);
    const runtime::Picture picture = loaded(path);
    QVERIFY(!picture.isNull());
    const QImage expected = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!expected.isNull());
    QCOMPARE(QSize(picture.width(), picture.height()), expected.size());
    QCOMPARE(picture.hasTransparency(), transparent);
    const QString difference = firstDifference(*picture.surface(), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestPictures::photosComeOutUpright_data()
{
    QTest::addColumn<int>("orientation");
    for (int orientation = 1; orientation <= 8; ++orientation) {
        QTest::addRow("orientation %d", orientation) << orientation;
    }
}

// A photo records how the camera was held; the picture comes out as Qt's reader turns it.
void TestPictures::photosComeOutUpright()
{
    QFETCH(int, orientation);
    const QByteArray jpeg = withOrientation(encoded(wideQuadrants(), "JPEG", 95), orientation);
    const QString path = writeFixture(QStringLiteral("turned_%1.jpg").arg(orientation), jpeg);
    const runtime::Picture picture = loaded(path);
    QVERIFY(!picture.isNull());

    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage expected = reader.read().convertToFormat(QImage::Format_RGB32);
    // The oracle must really have been turned, or this test would check nothing.
    QCOMPARE(expected.width() == 32, orientation >= 5);
    QCOMPARE(QSize(picture.width(), picture.height()), expected.size());
    const QString difference = firstDifference(*picture.surface(), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// A canvas shows a transparent picture over its own background colour, and PaintPicture paints
// it as the target would show it: over the target's background.
void TestPictures::transparentPicturesAreLaidOverTheBackground()
{
    const runtime::Picture picture =
        loaded(writeFixture("glass.png", encoded(translucent(), "PNG")));
    QVERIFY(picture.hasTransparency());
    QCOMPARE(picture.image().format(), QImage::Format_ARGB32);

    // Within one level of Qt's painter: both round, not necessarily alike.
    const auto compare = [](const gdi::Surface& surface, const QImage& expected, QPoint scale) {
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                const QRgb wanted = expected.pixel(x / scale.x(), y / scale.y());
                if (!closeTo(surface.pixel(x, y), wanted, 1)) {
                    return QStringLiteral("(%1, %2): %3, expected %4")
                        .arg(x)
                        .arg(y)
                        .arg(hex(surface.pixel(x, y)), hex(wanted));
                }
            }
        }
        return QString();
    };

    gdi::DeviceContextTable contexts;
    const QRgb teal = qRgb(0, 128, 128);
    runtime::Canvas shown(contexts);
    shown.setBackColor(teal);
    shown.resize(QSize(24, 10), false);
    shown.setPicture(picture);
    QString problem = compare(shown.surface(), overBackground(translucent(), teal), {1, 1});
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // Stretched to twice the size onto a canvas of another colour.
    const QRgb yellow = qRgb(250, 240, 20);
    runtime::Canvas painted(contexts);
    painted.setBackColor(yellow);
    painted.setScaleMode(runtime::ScaleMode::Pixels);
    painted.resize(QSize(48, 20), false);
    painted.paintPicture(picture, 0, 0, 48, 20, 0, 0, 24, 10, std::int32_t(gdi::rop::SRCCOPY));
    problem = compare(painted.surface(), overBackground(translucent(), yellow), {2, 2});
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestPictures::emptyFileNameGivesNullPicture()
{
    QVERIFY(runtime::LoadPicture(QString()).isNull());
}

void TestPictures::refusesFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<RuntimeError::Code>("code");
    QTest::addColumn<QString>("reason");

    const QByteArray jpeg = encoded(quadrants(), "JPEG", 95);
    QByteArray noise(4096, '\0');
    QRandomGenerator generator(20240601);
    for (char& byte : noise) {
        byte = char(generator.bounded(256));
    }
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.jpg")));
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.jpg"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    const auto notFound = RuntimeError::Code::FileNotFound;
    const auto access = RuntimeError::Code::PathFileAccessError;
    const auto invalid = RuntimeError::Code::InvalidPicture;
    const QString notPicture = QStringLiteral("it is not a picture");
    const QString tooLarge = QStringLiteral(", more than 16384 on a side");
    const QString tooMuchMemory = QStringLiteral(" need more than 256 MiB decoded");

    QTest::newRow("missing") << m_dir.filePath(QStringLiteral("foto_ru.jpg")) << notFound
                             << QStringLiteral("the file does not exist");
    QTest::newRow("missing folder") << m_dir.filePath(QStringLiteral("nowhere/foto_ru.jpg"))
                                    << notFound << QStringLiteral("the file does not exist");
    QTest::newRow("folder") << m_dir.filePath(QStringLiteral("folder.jpg")) << access
                            << QStringLiteral("it is a folder");
    QTest::newRow("named pipe") << fifo << access << QStringLiteral("it is not a regular file");

    // Links: to nothing, through another link to nothing, in a loop, to themselves; and to a
    // folder, which is a folder.
    const auto link = [this](const QString& target, const QString& name) {
        const QString path = m_dir.filePath(name);
        if (!QFile::link(target, path)) {
            qFatal("cannot make the link %s", qPrintable(path));
        }
        return path;
    };
    const QString gone = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("gone.jpg")));
    QTest::newRow("link to nothing")
        << link(QStringLiteral("gone.jpg"), QStringLiteral("dangling.jpg")) << notFound
        << QStringLiteral("it is a symbolic link to \"%1\", which does not exist").arg(gone);
    link(QStringLiteral("gone.jpg"), QStringLiteral("first_hop.jpg"));
    QTest::newRow("link through a link to nothing")
        << link(QStringLiteral("first_hop.jpg"), QStringLiteral("second_hop.jpg")) << notFound
        << QStringLiteral("it is a symbolic link to \"%1\", which does not exist").arg(gone);
    link(QStringLiteral("loop_b.jpg"), QStringLiteral("loop_a.jpg"));
    QTest::newRow("loop of links")
        << link(QStringLiteral("loop_a.jpg"), QStringLiteral("loop_b.jpg")) << notFound
        << QStringLiteral("it is a symbolic link in a loop of links");
    QTest::newRow("link to itself")
        << link(QStringLiteral("self.jpg"), QStringLiteral("self.jpg")) << notFound
        << QStringLiteral("it is a symbolic link in a loop of links");
    QTest::newRow("link to a folder")
        << link(QStringLiteral("folder.jpg"), QStringLiteral("folder_link.jpg")) << access
        << QStringLiteral("it is a folder");
    QTest::newRow("a file where a folder should be")
        << m_dir.filePath(QStringLiteral("notes.jpg/foto_ru.jpg")) << notFound
        << QStringLiteral("a part of its path is a file, not a folder");
    QTest::newRow("empty file") << writeFixture(QStringLiteral("empty.jpg"), {}) << invalid
                                << QStringLiteral("the file is empty");
    QTest::newRow("random bytes") << writeFixture(QStringLiteral("noise.jpg"), noise) << invalid
                                  << notPicture;
    QTest::newRow("text") << writeFixture(QStringLiteral("notes.jpg"), "Remember the milk.\n")
                          << invalid << notPicture;
    QTest::newRow("JPEG cut in its header")
        << writeFixture(QStringLiteral("cut_in_header.jpg"), jpeg.left(100)) << invalid
        << QStringLiteral("the picture is damaged or incomplete");
    // The decoder would fill in the missing half and call it done.
    const QByteArray photo = encoded(noisy(), "JPEG", 90);
    QVERIFY(photo.indexOf(QByteArray("\xFF\xDA", 2)) < photo.size() / 2);
    const QByteArray bitmap = encoded(noisy(), "BMP");
    QTest::newRow("BMP cut in half")
        << writeFixture(QStringLiteral("half.bmp"), bitmap.left(bitmap.size() / 2)) << invalid
        << QStringLiteral("the picture is damaged or incomplete: the file ends before the "
                          "picture does");
    QTest::newRow("GIF cut in its pixel data")
        << writeFixture(QStringLiteral("cut.gif"), gif(false).left(50)) << invalid
        << QStringLiteral("the picture is damaged or incomplete: the file ends before the "
                          "picture does");
    QTest::newRow("JPEG cut in half")
        << writeFixture(QStringLiteral("half.jpg"), photo.left(photo.size() / 2)) << invalid
        << QStringLiteral("the picture is damaged or incomplete: the file ends before the "
                          "picture does");
    QTest::newRow("PNG claiming 20000 x 20000")
        << writeFixture(QStringLiteral("huge.png"), pngClaiming(20000, 20000)) << invalid
        << QStringLiteral("20000 x 20000 pixels") + tooLarge;
    QTest::newRow("PNG one pixel too wide")
        << writeFixture(QStringLiteral("wide.png"), pngClaiming(16385, 1)) << invalid
        << QStringLiteral("16385 x 1 pixels") + tooLarge;
    QTest::newRow("PNG one pixel too tall")
        << writeFixture(QStringLiteral("tall.png"), pngClaiming(1, 16385)) << invalid
        << QStringLiteral("1 x 16385 pixels") + tooLarge;
    QTest::newRow("PNG one row beyond 256 MiB")
        << writeFixture(QStringLiteral("heavy.png"), pngClaiming(8192, 8193)) << invalid
        << QStringLiteral("8192 x 8193 pixels") + tooMuchMemory;
    QTest::newRow("PNG with a part claiming more than the file holds")
        << writeFixture(QStringLiteral("lying.png"), pngWithLyingChunk()) << invalid
        << QStringLiteral("the picture is damaged or incomplete: a part of it claims more bytes "
                          "than the file holds");
    QTest::newRow("JPEG claiming 65000 x 65000")
        << writeFixture(QStringLiteral("huge.jpg"), jpegClaiming(65000, 65000)) << invalid
        << QStringLiteral("65000 x 65000 pixels") + tooLarge;
}

void TestPictures::refusesFiles()
{
    QFETCH(QString, path);
    QFETCH(RuntimeError::Code, code);
    QFETCH(QString, reason);
    expectError([&] { return runtime::LoadPicture(path); }, code, RuntimeError::Cause::UserInput,
                path, reason);
    // Advice only where it helps: the formats for a file that is no picture, the limits (the
    // same in every message) for one too large, nothing for a file that is missing or unreadable.
    QString advice;
    if (reason == QStringLiteral("it is not a picture")) {
        advice = QStringLiteral(". Accepted: a JPEG, PNG, BMP or GIF picture.");
    } else if (code == RuntimeError::Code::InvalidPicture &&
               reason.contains(QStringLiteral(" x "))) {
        advice = QStringLiteral(". A picture may be at most 16384 pixels wide or high and take at "
                                "most 256 MiB decoded, as 8192 x 8192 pixels do.");
    }
    try {
        runtime::LoadPicture(path);
        QFAIL("loaded");
    } catch (const RuntimeError& error) {
        const QString message = error.message();
        if (advice.isEmpty()) {
            QVERIFY2(!message.contains(QStringLiteral("Accepted")) &&
                         !message.contains(QStringLiteral("A picture may be")),
                     qPrintable(message));
        } else {
            QVERIFY2(message.endsWith(reason + advice), qPrintable(message));
        }
    }
}

// A picture file whose mode lets nobody read it. Root reads any file whatever its mode, so as
// root (in CI) the load runs under the file-system identity of the unprivileged user and group
// "nobody" (65534), which the mode holds back as it would any user; the folder of the file lets
// others through.
void TestPictures::refusesUnreadableFile()
{
    const QString path =
        writeFixture(QStringLiteral("locked.jpg"), encoded(quadrants(), "JPEG", 95));
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        constexpr unsigned kNobody = 65534;
        QVERIFY(QFile::setPermissions(m_dir.path(),
                                      QFile::permissions(m_dir.path()) | QFileDevice::ExeOther));
        // Each answers with the identity before the call: asked twice, with the new one. The
        // group goes first, while the process may still change it.
        ::setfsgid(kNobody);
        ::setfsuid(kNobody);
        if (unsigned(::setfsgid(kNobody)) != kNobody || unsigned(::setfsuid(kNobody)) != kNobody) {
            ::setfsuid(0);
            ::setfsgid(0);
            QSKIP("this process may not take another file-system identity");
        }
    }
    const auto restore = qScopeGuard([asRoot] {
        if (asRoot) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    });
    expectError([&] { return runtime::LoadPicture(path); }, RuntimeError::Code::PathFileAccessError,
                RuntimeError::Cause::UserInput, path,
                QStringLiteral("the file cannot be read (Permission denied)"));
}

// The PNG decoder allocates what a part's header claims before reading it: a file of a few
// dozen bytes must not make the program take the 1.5 GiB it claims, which a machine with less
// would end the program for.
void TestPictures::aFewBytesCannotClaimAGigabyte()
{
    const QString path = writeFixture(QStringLiteral("claims_a_lot.png"), pngWithLyingChunk());
    if (!resetPeakMemory() || peakMemory() < 0) {
        QSKIP("this system does not report the peak resident size");
    }
    const qint64 before = peakMemory();
    expectError([&] { return runtime::LoadPicture(path); }, RuntimeError::Code::InvalidPicture,
                RuntimeError::Cause::UserInput, path,
                QStringLiteral("the picture is damaged or incomplete"));
    const qint64 grown = peakMemory() - before;
    QVERIFY2(grown < (64ll << 20), qPrintable(QStringLiteral("grew by %1 MiB").arg(grown >> 20)));
}

// PaintPicture copies from the part of the picture that starts at (x2, y2): column x2, row y2.
// A picture of 5 x 3 pixels, each its own colour, and a part of 2 x 2 from (3, 1); the part
// from (1, 3) would lie below the picture.
void TestPictures::paintPictureStartsAtTheSourceOrigin()
{
    const auto colourAt = [](int x, int y) {
        return gdi::rgb(std::uint8_t(40 * x), 0, std::uint8_t(60 * y));
    };
    gdi::Surface source(5, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            source.setPixel(x, y, colourAt(x, y));
        }
    }
    const runtime::Picture picture(std::move(source));
    gdi::DeviceContextTable contexts;
    runtime::Canvas canvas(contexts);
    canvas.setScaleMode(runtime::ScaleMode::Pixels);
    canvas.resize(QSize(2, 2), false);
    canvas.paintPicture(picture, 0, 0, 2, 2, 3, 1, 2, 2, std::int32_t(gdi::rop::SRCCOPY));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            QCOMPARE(hex(canvas.surface().pixel(x, y)), hex(colourAt(3 + x, 1 + y)));
        }
    }
}

// A canvas made while the program's table of device contexts is full still draws; asking for
// its handle reports memory running out and names the canvas.
void TestPictures::canvasWithoutHandleReportsIt()
{
    gdi::DeviceContextTable contexts;
    std::deque<gdi::DeviceContext> others;
    while (contexts.create(others.emplace_back()) != 0) {
    }
    runtime::Canvas canvas(contexts);
    canvas.setName(QStringLiteral("Picture2"));
    canvas.resize(QSize(3, 2), false);
    try {
        const std::int32_t handle = canvas.hDC();
        QFAIL(qPrintable(QStringLiteral("hDC gave %1").arg(handle)));
    } catch (const RuntimeError& error) {
        QCOMPARE(error.cause(), RuntimeError::Cause::OutOfMemory);
        QCOMPARE(error.code(), RuntimeError::Code::OutOfMemory);
        QVERIFY2(error.message().contains(QStringLiteral("Picture2 has no device context")),
                 qPrintable(error.message()));
    }
    QCOMPARE(canvas.surface().width(), 3);
}

void TestPictures::embeddedPicturesAreDecodedOnce()
{
    // The program's icon is always compiled in.
    runtime::EmbeddedPictures pictures;
    runtime::Picture first;
    try {
        first = pictures.picture(QStringLiteral("icon.png"));
    } catch (const RuntimeError& error) {
        QFAIL(error.what());
    }
    QVERIFY(!first.isNull());
    const QImage direct(QStringLiteral(":/pictures/icon.png"));
    QCOMPARE(first.width(), direct.width());
    QCOMPARE(first.height(), direct.height());
    // The icon has transparent corners, which the picture keeps.
    QVERIFY(first.hasTransparency());
    QCOMPARE(first.image().pixel(32, 32), direct.pixel(32, 32));
    QCOMPARE(qAlpha(first.image().pixel(0, 0)), qAlpha(direct.pixel(0, 0)));

    const runtime::Picture second = pictures.picture(QStringLiteral("icon.png"));
    QCOMPARE(second.surface(), first.surface());
}

void TestPictures::missingEmbeddedPictureIsAFault()
{
    expectError(
        [] { return runtime::EmbeddedPictures().picture(QStringLiteral("no_such_picture.jpg")); },
        RuntimeError::Code::FileNotFound, RuntimeError::Cause::Fault,
        QStringLiteral(":/pictures/no_such_picture.jpg"), QStringLiteral("built without"));
}

void TestPictures::appPathIsTheRealExecutableFolder()
{
    // The restore picture sits beside the real executable; a program started through a link in
    // another folder must still look there.
    const QString realFolder =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
    const QString link = m_dir.filePath(QStringLiteral("linked_program"));
    QVERIFY(QFile::link(QCoreApplication::applicationFilePath(), link));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kPrintAppPath), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    // Neither the working folder nor the folder of the link may stand in for the real one.
    process.setWorkingDirectory(m_dir.path());
    process.start(link, {});
    QVERIFY2(process.waitForFinished(30000), qPrintable(process.errorString()));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardOutput()), realFolder);
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(kPrintAppPath)) {
        runtime::Program program;
        QTextStream(stdout) << runtime::App.Path();
        return 0;
    }
    TestPictures test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pictures.moc"
