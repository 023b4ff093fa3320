// What "Restore image" costs in memory: the real raster operation window restores the picture
// file beside this program a few times in a row, and each restore's peak resident memory above
// what the program held just before is printed as a ratio to the picture's decoded size
// (4 bytes a pixel). scripts/bench-picture-memory.sh generates the photos and runs it.
//
//   picture_memory generate KIND WIDTH HEIGHT FILE   writes a photo-like picture:
//       KIND is jpeg, jpeg-grey, jpeg-turned (EXIF orientation 6), png or png-alpha
//   picture_memory restore ROUNDS                    restores foto_ru.jpg beside the program

#include <app/form1.h>
#include <app/windows.h>
#include <rop_window/form3.h>
#include <runtime/core/default_instances.h>
#include <runtime/core/program.h>
#include <support/exif_orientation.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

#include <cstdint>
#include <cstdio>

namespace {

// Smooth shading with a little grain, as a photo has: JPEG keeps it at a photo's file size.
QImage photo(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    if (image.isNull()) {
        qFatal("no memory for a %d x %d picture", width, height);
    }
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = int(noise >> 28) - 8;
            const int r = std::clamp(x * 255 / width + grain, 0, 255);
            const int g = std::clamp(y * 255 / height + grain, 0, 255);
            const int b = std::clamp((x + y) * 127 / (width + height) + 64 + grain, 0, 255);
            const int a = format == QImage::Format_ARGB32 ? (x / 64 + y / 64) % 2 ? 255 : 96 : 255;
            row[x] = qRgba(r, g, b, a);
        }
    }
    return image;
}

int generate(const QString& kind, int width, int height, const QString& fileName)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool written = false;
    if (kind == QLatin1String("png-alpha")) {
        written = photo(width, height, QImage::Format_ARGB32).save(&buffer, "PNG", 50);
    } else if (kind == QLatin1String("png")) {
        written = photo(width, height, QImage::Format_RGB32).save(&buffer, "PNG", 50);
    } else if (kind == QLatin1String("jpeg-grey")) {
        written = photo(width, height, QImage::Format_RGB32)
                      .convertToFormat(QImage::Format_Grayscale8)
                      .save(&buffer, "JPEG", 90);
    } else {
        written = photo(width, height, QImage::Format_RGB32).save(&buffer, "JPEG", 90);
    }
    if (!written) {
        qFatal("cannot encode the picture");
    }
    if (kind == QLatin1String("jpeg-turned")) {
        bytes = testing_support::withOrientation(bytes, 6);
    }
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(fileName));
    }
    return 0;
}

// A field of /proc/self/status in KiB.
qint64 statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qFatal("cannot read /proc/self/status");
    }
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).trimmed().split(' ').front().toLongLong();
        }
    }
    qFatal("no %s in /proc/self/status", field);
}

// Makes the peak resident size start again from the current one.
void resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1) {
        qFatal("cannot reset the peak resident size");
    }
}

int restore(int rounds)
{
    int failures = 0;
    runtime::Program program;
    program.errors().setPresenter([&failures](const runtime::RuntimeError& error) {
        std::fprintf(stderr, "reported: %s\n", error.what());
        ++failures;
    });
    registerWindows();
    program.events().raise([] { runtime::defaultInstance<Form1>().Show(); });
    program.events().raise([] {
        runtime::defaultInstance<Form1>().Hide();
        runtime::defaultInstance<Form3>().Show();
    });
    QCoreApplication::processEvents();
    Form3& window = runtime::defaultInstance<Form3>();

    const QString file = program.appPath() + QStringLiteral("/foto_ru.jpg");
    const QSize size = QImageReader(file).size();
    const double decoded = double(size.width()) * size.height() * 4;
    QTextStream out(stdout);
    out << "picture " << size.width() << " x " << size.height() << ", decoded "
        << QString::number(decoded / (1 << 20), 'f', 1) << " MiB\n";
    for (int round = 1; round <= rounds; ++round) {
        const qint64 before = statusKiB("VmRSS");
        resetPeak();
        window.Command3->click();
        QCoreApplication::processEvents();
        const qint64 peak = statusKiB("VmHWM");
        const qint64 after = statusKiB("VmRSS");
        out << "restore " << round << ": held before " << before / 1024 << " MiB, peak above "
            << QString::number((peak - before) * 1024.0 / decoded, 'f', 2) << " x decoded, kept "
            << QString::number((after - before) * 1024.0 / decoded, 'f', 2)
            << " x decoded, Picture2 " << window.Picture2->Picture().width() << " x "
            << window.Picture2->Picture().height() << "\n";
        out.flush();
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i) {
            list << QString::fromLocal8Bit(argv[i]);
        }
        return list;
    }();
    if (arguments.size() == 5 && arguments[0] == QLatin1String("generate")) {
        QGuiApplication application(argc, argv);
        return generate(arguments[1], arguments[2].toInt(), arguments[3].toInt(), arguments[4]);
    }
    if (arguments.size() == 2 && arguments[0] == QLatin1String("restore")) {
        QApplication application(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        return restore(arguments[1].toInt());
    }
    std::fprintf(stderr, "usage: picture_memory generate KIND WIDTH HEIGHT FILE\n"
                         "       picture_memory restore ROUNDS\n");
    return 2;
}
