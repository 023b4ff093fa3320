#include <runtime/core/runtime_error.h>
#include <runtime/pictures/picture.h>
#include <runtime/pictures/picture_export.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using runtime::RuntimeError;

namespace {

// A picture whose every pixel differs from its neighbours, so a shifted, mirrored or
// resampled copy shows; 37 x 23 pixels, an odd size that no row padding hides.
runtime::Picture fixture()
{
    QImage image(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x * 7, y * 11, (x * y) & 0xFF));
        }
    }
    return *runtime::pictureFromImage(image);
}

QImage rgb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class tst_PictureExport : public QObject {
    Q_OBJECT

private slots:
    void writesByExtension_data();
    void writesByExtension();
    void replacesAnExistingFileWhole();
    void refusesAndLeavesNoFile_data();
    void refusesAndLeavesNoFile();
    void copiesToTheClipboard();
};

// The extension, in either case, chooses the format; PNG and BMP keep every pixel.
void tst_PictureExport::writesByExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("lossless");
    QTest::newRow("png") << "result.png" << QByteArray("png") << true;
    QTest::newRow("PNG in capitals") << "RESULT.PNG" << QByteArray("png") << true;
    QTest::newRow("jpg") << "result.jpg" << QByteArray("jpeg") << false;
    QTest::newRow("jpeg") << "result.jpeg" << QByteArray("jpeg") << false;
    QTest::newRow("bmp") << "result.bmp" << QByteArray("bmp") << true;
}

void tst_PictureExport::writesByExtension()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(bool, lossless);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    const runtime::Picture picture = fixture();
    runtime::writePicture(picture, path);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QImage written;
    // Decoded by its content, not its name: the format must be the one the extension names.
    QVERIFY(written.loadFromData(bytes, format.constData()));
    QCOMPARE(written.size(), QSize(picture.width(), picture.height()));
    if (lossless) {
        QCOMPARE(rgb(written), rgb(picture.image()));
    }
    QCOMPARE(entries(folder.path()), QStringList{name});
}

void tst_PictureExport::replacesAnExistingFileWhole()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kept.png"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x'));
    }
    runtime::writePicture(fixture(), path);
    QCOMPARE(rgb(QImage(path)), rgb(fixture().image()));
    QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("kept.png")});
}

// Each failure names the file and the reason, and leaves the folder as it was: no file of that
// name, no half-written one beside it.
void tst_PictureExport::refusesAndLeavesNoFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown extension") << "result.gif"
                                       << "not as .gif";
    QTest::newRow("no extension") << "result"
                                  << "no extension";
    QTest::newRow("a folder of that name") << "folder.png"
                                           << "a folder of that name";
    // A folder that cannot hold files, even for root: a plain file stands where it should be.
    QTest::newRow("inside a file") << "plain/result.png"
                                   << "";
}

void tst_PictureExport::refusesAndLeavesNoFile()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.png")));
    {
        QFile plain(folder.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    const QStringList before = entries(folder.path());
    const QString path = folder.filePath(name);
    try {
        runtime::writePicture(fixture(), path);
        QFAIL("the picture was written");
    } catch (const RuntimeError& error) {
        QCOMPARE(error.cause(), RuntimeError::Cause::UserInput);
        const QString expectedStart = QStringLiteral("Cannot save \"%1\": ").arg(path);
        QVERIFY2(error.message().startsWith(expectedStart), qPrintable(error.message()));
        // The reason follows the file's name and is not empty.
        QVERIFY2(error.message().size() > expectedStart.size() + 20, qPrintable(error.message()));
        QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
    }
    QCOMPARE(entries(folder.path()), before);
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("folder.png"))).isDir());
}

void tst_PictureExport::copiesToTheClipboard()
{
    QApplication::clipboard()->clear();
    runtime::copyPictureToClipboard(fixture());
    QCOMPARE(rgb(QApplication::clipboard()->image()), rgb(fixture().image()));
}

QTEST_MAIN(tst_PictureExport)
#include "tst_picture_export.moc"
