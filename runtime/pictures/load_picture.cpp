// How a picture file is checked, decoded and refused.

#include <runtime/pictures/load_picture.h>

#include <runtime/core/runtime_error.h>
#include <runtime/pictures/bmp_data.h>
#include <runtime/pictures/decoder_warnings.h>
#include <runtime/pictures/gif_blocks.h>
#include <runtime/pictures/memory_size.h>
#include <runtime/pictures/missing_file.h>
#include <runtime/pictures/picture_conversion.h>
#include <runtime/pictures/png_chunks.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>
#include <optional>

namespace runtime {

namespace {

// The context of this file's messages for translators.
class Messages {
    Q_DECLARE_TR_FUNCTIONS(runtime::LoadPicture)
};

constexpr qint64 kMebibyte = 1024 * 1024;
constexpr int kBytesPerPixel = 4; // pictures become 0xFFRRGGBB surfaces
// The side of the largest square picture within the memory limit, for messages.
const int kLargestSquare = int(std::sqrt(double(kMaxPictureBytes / kBytesPerPixel)));

// The formats, for a file that is no picture.
QString accepted()
{
    return Messages::tr("Accepted: a JPEG, PNG, BMP or GIF picture.");
}

// The limits checkSize enforces, for a picture that is too large.
QString limits()
{
    return Messages::tr("A picture may be at most %1 pixels wide or high and take at most %2 MiB "
                        "decoded, as %3 x %3 pixels do.")
        .arg(kMaxPictureSide)
        .arg(kMaxPictureBytes / kMebibyte)
        .arg(kLargestSquare);
}

// The message names the file, says what is wrong (`reason`, a clause) and then gives `advice`
// where one helps.
[[noreturn]] void fail(const QString& shownName, RuntimeError::Cause cause, RuntimeError::Code code,
                       const QString& reason, const QString& advice = QString())
{
    const QString message = Messages::tr("Cannot load \"%1\": %2.").arg(shownName, reason);
    throw RuntimeError(cause, code, advice.isEmpty() ? message : message + u' ' + advice);
}

// Memory for the picture ran out: not the file's fault. `bytes` is what the picture needed.
[[noreturn]] void failOutOfMemory(const QString& shownName, QSize size, std::uint64_t bytes,
                                  const QString& purpose = QString())
{
    fail(shownName, RuntimeError::Cause::OutOfMemory, RuntimeError::Code::OutOfMemory,
         Messages::tr("memory ran out. Its %1 x %2 pixels need %3%4")
             .arg(size.width())
             .arg(size.height())
             .arg(memorySize(bytes), purpose),
         Messages::tr("Close other programs, or use a smaller picture."));
}

// An invalid size (the format could not tell) passes; the allocation limit still holds.
void checkSize(QSize size, const QString& shownName, RuntimeError::Cause cause)
{
    if (!size.isValid()) {
        return;
    }
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) {
        fail(shownName, cause, RuntimeError::Code::InvalidPicture,
             Messages::tr("it is %1 x %2 pixels, more than %3 on a side")
                 .arg(size.width())
                 .arg(size.height())
                 .arg(kMaxPictureSide),
             limits());
    }
    const qint64 bytes = qint64(size.width()) * size.height() * kBytesPerPixel;
    if (bytes > kMaxPictureBytes) {
        fail(shownName, cause, RuntimeError::Code::InvalidPicture,
             Messages::tr("its %1 x %2 pixels need more than %3 MiB decoded")
                 .arg(size.width())
                 .arg(size.height())
                 .arg(kMaxPictureBytes / kMebibyte),
             limits());
    }
}

std::uint64_t surfaceBytes(QSize size)
{
    return gdi::Surface::bytesFor(size.width(), size.height());
}

// Reads and decodes one picture; `shownName` is how messages name it. A failure caused by the
// data throws with `cause`: a picture file the user supplied is the user's problem, a resource is
// the program's. Running out of memory throws with Cause::OutOfMemory either way.
//
// The engine surface is made before anything is decoded, so running out of memory is told apart
// from a damaged file: a decoder that fails after that is given damaged data. Where the format
// allows (JPEG, PNG, BMP: 32 or 8 bits a pixel), the decoder writes straight into the surface's
// memory and its pixels are converted there, so the picture costs its decoded size once.
Picture decode(QIODevice& device, const QString& shownName, RuntimeError::Cause cause)
{
    // Qt's own guard against decoding bombs, for the formats whose decoder allocates: those
    // that cannot tell their size before decoding, and those of more than 32 bits a pixel. It is
    // the toolkit's setting for the whole process; setting the same value again before each
    // picture keeps it in force without a flag of our own.
    QImageReader::setAllocationLimit(int(kMaxPictureBytes / kMebibyte));

    if (device.size() == 0) {
        fail(shownName, cause, RuntimeError::Code::InvalidPicture,
             Messages::tr("the file is empty"));
    }
    if (!pngChunksFit(device)) {
        fail(shownName, cause, RuntimeError::Code::InvalidPicture,
             Messages::tr("the picture is damaged or incomplete: a part of it claims more bytes "
                          "than the file holds"));
    }
    if (!bmpDataComplete(device) || !gifPictureComplete(device)) {
        fail(shownName, cause, RuntimeError::Code::InvalidPicture,
             Messages::tr("the picture is damaged or incomplete: the file ends before the "
                          "picture does"));
    }
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    // A photo's recorded orientation is applied below, mostly in place.
    reader.setAutoTransform(false);
    if (!reader.canRead()) {
        fail(shownName, cause, RuntimeError::Code::InvalidPicture,
             Messages::tr("it is not a picture"), accepted());
    }
    // Only the header has been read so far: refuse huge pictures before any pixel memory is
    // allocated.
    const QSize size = reader.size();
    checkSize(size, shownName, cause);
    const QImage::Format format = reader.imageFormat();
    const QImageIOHandler::Transformations turn = reader.transformation();

    std::optional<gdi::Surface> surface;
    QImage decoded;
    if (size.isValid() && !size.isEmpty()) {
        surface = gdi::Surface::create(size.width(), size.height());
        if (!surface) {
            failOutOfMemory(shownName, size, surfaceBytes(size));
        }
        if (decodesInPlace(format)) {
            decoded = imageOver(*surface, format);
        } else if (format != QImage::Format_Invalid) {
            // The decoder fills an image of its own format, converted afterwards.
            const qint64 bytes = qint64(size.width()) * size.height() *
                                 QImage::toPixelFormat(format).bitsPerPixel() / 8;
            if (bytes <= kMaxPictureBytes) {
                decoded = QImage(size, format);
                if (decoded.isNull()) {
                    failOutOfMemory(shownName, size, surfaceBytes(size) + std::uint64_t(bytes),
                                    Messages::tr(" with the decoder's copy"));
                }
            }
        }
    }

    // A decoder given a file cut short inside its pixel data fills in the rest and reports
    // success; its warning is what tells, and such a picture is refused as damaged.
    bool read = false;
    bool endedEarly = false;
    {
        const DecoderWarnings warnings;
        read = reader.read(&decoded);
        endedEarly = warnings.dataEndedEarly();
    }
    if (!read || decoded.isNull()) {
        fail(shownName, cause, RuntimeError::Code::InvalidPicture,
             Messages::tr("the picture is damaged or incomplete"));
    }
    if (endedEarly) {
        fail(shownName, cause, RuntimeError::Code::InvalidPicture,
             Messages::tr("the picture is damaged or incomplete: the file ends before the "
                          "picture does"));
    }
    checkSize(decoded.size(), shownName, cause);

    Picture::Transparency transparency = Picture::Transparency::None;
    const bool inPlace = surface && decoded.size() == size &&
                         decoded.constBits() == reinterpret_cast<const uchar*>(surface->bits());
    if (inPlace) {
        transparency = convertInPlace(*surface, decoded);
    } else {
        if (!surface || decoded.size() != size) {
            surface.reset();
            surface = gdi::Surface::create(decoded.width(), decoded.height());
            if (!surface) {
                failOutOfMemory(shownName, decoded.size(), surfaceBytes(decoded.size()));
            }
        }
        const std::optional<Picture::Transparency> converted = convertInto(*surface, decoded);
        if (!converted) {
            failOutOfMemory(shownName, decoded.size(), surfaceBytes(decoded.size()));
        }
        transparency = *converted;
    }
    decoded = QImage();

    if (!transform(*surface, turn)) {
        failOutOfMemory(shownName, QSize(surface->width(), surface->height()),
                        2 * surfaceBytes(QSize(surface->width(), surface->height())),
                        Messages::tr(" to be turned upright"));
    }
    return Picture(std::move(*surface), transparency);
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
    if (const QString missing = whyMissing(info.absoluteFilePath()); !missing.isEmpty()) {
        fail(shownName, cause, RuntimeError::Code::FileNotFound, missing);
    }
    if (info.isDir()) {
        fail(shownName, cause, RuntimeError::Code::PathFileAccessError,
             Messages::tr("it is a folder, not a picture file"));
    }
    // Devices and pipes could block or never end.
    if (!info.isFile()) {
        fail(shownName, cause, RuntimeError::Code::PathFileAccessError,
             Messages::tr("it is not a regular file but a device, pipe or socket"));
    }
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        fail(shownName, cause, RuntimeError::Code::PathFileAccessError,
             Messages::tr("the file cannot be read (%1)").arg(file.errorString()));
    }
    Picture picture = decode(file, shownName, cause);
    picture.setName(info.fileName());
    return picture;
}

Picture pictureFromData(const QByteArray& data, const QString& nameForMessages)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return decode(buffer, nameForMessages, RuntimeError::Cause::UserInput);
}

Picture pictureFromResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(path, RuntimeError::Cause::Fault, RuntimeError::Code::FileNotFound,
             Messages::tr("the program was built without this picture"),
             Messages::tr("The build is incomplete."));
    }
    return decode(file, path, RuntimeError::Cause::Fault);
}

} // namespace runtime
