// Picture decoding on arbitrary bytes: truncated and corrupt files, headers that claim huge
// sizes, and every other format the installed image plugins read. The result must be a picture
// within the limits or a run-time error caused by the file, or by memory running out, that names
// it; never a crash, and never more memory than the limits allow (libFuzzer's -rss_limit_mb and
// -malloc_limit_mb enforce that part).

#include "fuzz_check.h"

#include <runtime/core/runtime_error.h>
#include <runtime/pictures/load_picture.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <cstdint>

using runtime::RuntimeError;

namespace {

const QString kName = QStringLiteral("fuzz/foto_ru.jpg");

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Image plugins are found through the application object's library paths.
    static QCoreApplication application(*argc, *argv);
    // Decoders warn about every damaged file; thousands of inputs a second make that noise.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const runtime::Picture picture = runtime::pictureFromData(bytes, kName);
        FUZZ_CHECK(!picture.isNull());
        FUZZ_CHECK(picture.width() > 0 && picture.height() > 0);
        FUZZ_CHECK(picture.width() <= runtime::kMaxPictureSide);
        FUZZ_CHECK(picture.height() <= runtime::kMaxPictureSide);
        FUZZ_CHECK(qint64(picture.width()) * picture.height() * 4 <= runtime::kMaxPictureBytes);
        // An opaque picture is all 0xFFRRGGBB, whatever the file's format; a picture said to
        // have transparency has some pixel that is not opaque.
        const gdi::Surface& surface = *picture.surface();
        bool someTransparent = false;
        for (int y = 0; y < surface.height(); ++y) {
            const gdi::Pixel* row = surface.scanline(y);
            for (int x = 0; x < surface.width(); ++x) {
                someTransparent = someTransparent || (row[x] >> 24) != 0xFF;
            }
        }
        FUZZ_CHECK(someTransparent == picture.hasTransparency());
    } catch (const RuntimeError& error) {
        const bool badData = error.cause() == RuntimeError::Cause::UserInput &&
                             error.code() == RuntimeError::Code::InvalidPicture;
        const bool noMemory = error.cause() == RuntimeError::Cause::OutOfMemory &&
                              error.code() == RuntimeError::Code::OutOfMemory;
        FUZZ_CHECK(badData || noMemory);
        FUZZ_CHECK(error.message().contains(u'"' + kName + u'"'));
    }
    return 0;
}
