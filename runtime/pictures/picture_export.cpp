// How a picture goes onto the clipboard and into a file, and how the user names the file.

#include <runtime/pictures/picture_export.h>

#include <runtime/core/program.h>

#include <runtime/core/runtime_error.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

namespace runtime {

namespace {

// The context of this file's messages for translators.
class Messages {
    Q_DECLARE_TR_FUNCTIONS(runtime::PictureExport)
};

// The formats a picture is saved in, by the extensions that name them.
struct FileFormat {
    // The name QImageWriter is given for the format; the extensions are lowercase, because
    // formatOf lowercases the suffix before comparing.
    const char* format;
    QStringList extensions;
};

const std::vector<FileFormat>& fileFormats()
{
    // savePictureAs looks entries up by the position of the dialog's chosen filter, so this order
    // (PNG, JPEG, BMP) must match its filters list.
    static const std::vector<FileFormat> formats = {
        {"png", {QStringLiteral("png")}},
        {"jpeg", {QStringLiteral("jpg"), QStringLiteral("jpeg")}},
        {"bmp", {QStringLiteral("bmp")}},
    };
    return formats;
}

[[noreturn]] void fail(const QString& fileName, const QString& reason)
{
    throw RuntimeError(RuntimeError::Cause::UserInput, RuntimeError::Code::PathFileAccessError,
                       Messages::tr("Cannot save \"%1\": %2. The picture is unchanged.")
                           .arg(QDir::toNativeSeparators(fileName), reason));
}

// Never returns null: a suffix that names no format, or no suffix, throws through fail. Example:
// "Photo.JPG" gives suffix "jpg", found in the second entry, so "jpeg".
const char* formatOf(const QString& fileName)
{
    const QString extension = QFileInfo(fileName).suffix().toLower();
    for (const FileFormat& format : fileFormats()) {
        if (format.extensions.contains(extension)) {
            return format.format;
        }
    }
    fail(fileName, extension.isEmpty()
                       ? Messages::tr("the name has no extension; a picture is saved as .png, "
                                      ".jpg, .jpeg or .bmp")
                       : Messages::tr("pictures are saved as .png, .jpg, .jpeg or .bmp, not as "
                                      ".%1")
                             .arg(QFileInfo(fileName).suffix()));
}

// The image to write: what the picture shows, opaque.
QImage opaqueImage(const Picture& picture)
{
    QImage image = picture.image();
    // A picture with transparency is written as ARGB32 and keeps its alpha; any other picture is
    // written as RGB32.
    return picture.hasTransparency() ? image.convertToFormat(QImage::Format_ARGB32)
                                     : image.convertToFormat(QImage::Format_RGB32);
}

QString startFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Falls back to the home folder when the system gives no pictures location, or gives one that
    // is not an existing folder.
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

} // namespace

void copyPictureToClipboard(const Picture& picture)
{
    if (picture.isNull()) {
        return;
    }
    // The clipboard keeps its own copy; the picture's pixels may go before it is read.
    QGuiApplication::clipboard()->setImage(opaqueImage(picture).copy());
}

void writePicture(const Picture& picture, const QString& fileName)
{
    // The extension is checked first, so a bad name is reported even for a folder or a null
    // picture.
    const char* format = formatOf(fileName);
    const QFileInfo info(fileName);
    if (info.isDir()) {
        fail(fileName, Messages::tr("a folder of that name exists"));
    }
    if (picture.isNull()) {
        fail(fileName, Messages::tr("there is no picture to save"));
    }
    // QSaveFile writes to a temporary file, and only commit puts it in place of fileName.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        fail(fileName, file.errorString());
    }
    QImageWriter writer(&file, format);
    if (!writer.write(opaqueImage(picture))) {
        // Discards the temporary file. The device's error is reported when there is one (a full
        // disk, for example); otherwise the writer's error is.
        file.cancelWriting();
        fail(fileName,
             file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString());
    }
    if (!file.commit()) {
        fail(fileName, file.errorString());
    }
}

QString savePictureAs(const Picture& picture, const QString& suggestedName, QWidget* parent)
{
    QFileDialog dialog(parent, Messages::tr("Save picture as"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = {Messages::tr("PNG picture (*.png)"),
                                 Messages::tr("JPEG picture (*.jpg *.jpeg)"),
                                 Messages::tr("BMP picture (*.bmp)")};
    dialog.setNameFilters(filters);
    // A name typed without an extension gets the chosen type's, PNG unless another is chosen.
    dialog.setDefaultSuffix(QStringLiteral("png"));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     Program::current().events().entry([&dialog, &filters](const QString& filter) {
                         // indexOf gives -1 for a filter not in the list, which is clamped to 0,
                         // meaning PNG. Choosing "JPEG picture (*.jpg *.jpeg)" gives index 1 and
                         // the suffix "jpg".
                         const auto index =
                             std::size_t(std::max<qsizetype>(0, filters.indexOf(filter)));
                         dialog.setDefaultSuffix(fileFormats()[index].extensions.constFirst());
                     }));
    dialog.setDirectory(startFolder());
    dialog.selectFile(suggestedName);
    // A cancelled dialog, or one that returns no file, writes nothing and returns an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    const QString fileName = dialog.selectedFiles().constFirst();
    // If this throws, the exception reaches the caller and no file name is returned.
    writePicture(picture, fileName);
    return fileName;
}

} // namespace runtime
