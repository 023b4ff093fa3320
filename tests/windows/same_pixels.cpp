// Compares the pictures two runs of a window test recorded (ROPDEMO_RECORD_PIXELS): the same
// pictures by name, each the same size and the same pixels. Used to check that a run at a screen
// pixel ratio shows what the run at the matching font DPI shows.
//
// Usage: same_pixels FOLDER EXPECTED_FOLDER; exit status 0 when they agree.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QStringList>

#include <cstdio>

namespace {

// Empty when the pictures agree; else their sizes, or how many pixels differ and the first.
QString difference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size()) {
        return QStringLiteral("%1 x %2, expected %3 x %4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    int count = 0;
    QString first;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y) && count++ == 0) {
                first = QStringLiteral("(%1, %2) is %3, expected %4")
                            .arg(x)
                            .arg(y)
                            .arg(actual.pixel(x, y), 8, 16, QChar('0'))
                            .arg(expected.pixel(x, y), 8, 16, QChar('0'));
            }
        }
    }
    return count == 0 ? QString()
                      : QStringLiteral("%1 pixels differ; first %2").arg(count).arg(first);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: same_pixels FOLDER EXPECTED_FOLDER\n");
        return 2;
    }
    const QDir folder(arguments[1]);
    const QDir expectedFolder(arguments[2]);
    const QStringList names = folder.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    const QStringList expectedNames =
        expectedFolder.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    if (expectedNames.isEmpty()) {
        std::fprintf(stderr, "%s holds no recorded pictures\n", qPrintable(arguments[2]));
        return 1;
    }
    int failures = 0;
    for (const QString& name : expectedNames) {
        if (!names.contains(name)) {
            std::printf("FAIL %s: not recorded in %s\n", qPrintable(name),
                        qPrintable(arguments[1]));
            ++failures;
        }
    }
    for (const QString& name : names) {
        if (!expectedNames.contains(name)) {
            std::printf("FAIL %s: not recorded in %s\n", qPrintable(name),
                        qPrintable(arguments[2]));
            ++failures;
            continue;
        }
        const QImage actual = QImage(folder.filePath(name)).convertToFormat(QImage::Format_RGB32);
        const QImage expected =
            QImage(expectedFolder.filePath(name)).convertToFormat(QImage::Format_RGB32);
        const QString problem = actual.isNull() || expected.isNull()
                                    ? QStringLiteral("cannot be read")
                                    : difference(actual, expected);
        if (!problem.isEmpty()) {
            std::printf("FAIL %s: %s\n", qPrintable(name), qPrintable(problem));
            ++failures;
        }
    }
    std::printf("%lld pictures compared, %d problems\n", qlonglong(names.size()), failures);
    return failures == 0 ? 0 : 1;
}
