#include "load_picture.h"

#include "runtime_error.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>
#include <map>
#include <mutex>

namespace runtime {

namespace {

constexpr qint64 kMebibyte = 1024 * 1024;
constexpr int kBytesPerPixel = 4; // pictures become 0xFFRRGGBB surfaces
// The side of the largest square picture within the memory limit, for messages.
const int kLargestSquare = int(std::sqrt(double(kMaxPictureBytes / kBytesPerPixel)));

const QString kAcceptedFormats = QStringLiteral("JPEG, PNG, BMP or GIF expected");

[[noreturn]] void fail(const QString& shownName, RuntimeError::Cause cause, RuntimeError::Code code,
                       const QString& reason)
{
    throw RuntimeError(cause, code,
                       QStringLiteral("Cannot load \"%1\": %2").arg(shownName, reason));
}

// An invalid size (the format could not tell) passes; the allocation limit still holds.
void checkSize(QSize size, const QString& shownName, RuntimeError::Cause cause)
{
    if (!size.isValid()) {
        return;
    }
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) {
        fail(shownName, cause, RuntimeError::Code::InvalidPicture,
             QStringLiteral("%1 x %2 pixels is larger than %3 x %3.")
                 .arg(size.width())
                 .arg(size.height())
                 .arg(kMaxPictureSide));
    }
    const qint64 bytes = qint64(size.width()) * size.height() * kBytesPerPixel;
    if (bytes > kMaxPictureBytes) {
        fail(shownName, cause, RuntimeError::Code::InvalidPicture,
             QStringLiteral("%1 x %2 pixels need more than %3 MiB of memory; a picture may "
                            "take %3 MiB (%4 x %4 pixels).")
                 .arg(size.width())
                 .arg(size.height())
                 .arg(kMaxPictureBytes / kMebibyte)
                 .arg(kLargestSquare));
    }
}

// Reads and decodes one picture; `shownName` is how messages name it. Every failure throws with
// `cause`: a picture file the user supplied is the user's problem, a resource is the program's.
Picture decode(QIODevice& device, const QString& shownName, RuntimeError::Cause cause)
{
    // Qt's own guard against decoding bombs; the checks below give the clearer message first,
    // this one covers formats that cannot tell their size before decoding.
    static std::once_flag limitSet;
    std::call_once(limitSet,
                   [] { QImageReader::setAllocationLimit(int(kMaxPictureBytes / kMebibyte)); });

    if (device.size() == 0) {
        fail(shownName, cause, RuntimeError::Code::InvalidPicture,
             QStringLiteral("the file is empty (%1).").arg(kAcceptedFormats));
    }
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) {
        fail(shownName, cause, RuntimeError::Code::InvalidPicture,
             QStringLiteral("it is not a picture (%1).").arg(kAcceptedFormats));
    }
    // Only the header has been read so far: refuse huge pictures before any pixel memory is
    // allocated.
    checkSize(reader.size(), shownName, cause);

    // A file cut short inside its pixel data decodes as far as it goes, the rest filled in, as
    // picture viewers show it; only a file too short to read at all fails here.
    const QImage image = reader.read();
    if (image.isNull()) {
        fail(shownName, cause, RuntimeError::Code::InvalidPicture,
             QStringLiteral("the picture is damaged or incomplete."));
    }
    checkSize(image.size(), shownName, cause);

    gdi::Surface surface = surfaceFromImage(image);
    if (surface.isEmpty()) {
        fail(shownName, cause, RuntimeError::Code::InvalidPicture,
             QStringLiteral("there is not enough memory for %1 x %2 pixels.")
                 .arg(image.width())
                 .arg(image.height()));
    }
    return Picture(std::move(surface));
}

} // namespace

Picture LoadPicture(const QString& fileName)
{
    if (fileName.isEmpty()) {
        return Picture();
    }
    const QFileInfo info(fileName);
    const QString shownName = QDir::toNativeSeparators(info.absoluteFilePath());
    const auto cause = RuntimeError::Cause::UserInput;
    if (!info.exists()) {
        fail(shownName, cause, RuntimeError::Code::FileNotFound,
             QStringLiteral("the file does not exist."));
    }
    if (info.isDir()) {
        fail(shownName, cause, RuntimeError::Code::PathFileAccessError,
             QStringLiteral("it is a folder, not a picture file."));
    }
    // Devices and pipes could block or never end.
    if (!info.isFile()) {
        fail(shownName, cause, RuntimeError::Code::PathFileAccessError,
             QStringLiteral("it is not a regular file."));
    }
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        fail(shownName, cause, RuntimeError::Code::PathFileAccessError,
             QStringLiteral("the file cannot be read (%1).").arg(file.errorString()));
    }
    return decode(file, shownName, cause);
}

Picture pictureFromData(const QByteArray& data, const QString& nameForMessages)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return decode(buffer, nameForMessages, RuntimeError::Cause::UserInput);
}

Picture embeddedPicture(const QString& resourceName)
{
    // Pictures are immutable and shared, so one decoded copy serves every window.
    static std::mutex mutex;
    static std::map<QString, Picture> cache;
    const std::lock_guard lock(mutex);
    if (const auto found = cache.find(resourceName); found != cache.end()) {
        return found->second;
    }
    const QString path = QStringLiteral(":/pictures/") + resourceName;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(path, RuntimeError::Cause::Fault, RuntimeError::Code::FileNotFound,
             QStringLiteral("the program was built without this picture."));
    }
    Picture picture = decode(file, path, RuntimeError::Cause::Fault);
    cache.emplace(resourceName, picture);
    return picture;
}

} // namespace runtime
