// LoadPicture: a picture file read into a picture, or a run-time error naming the file and the
// reason.

#pragma once

#include <runtime/pictures/picture.h>

#include <QByteArray>
#include <QString>

namespace runtime {

// The largest picture LoadPicture accepts: no side longer, and no more memory decoded. Its
// messages take the limits from here.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr qint64 kMaxPictureBytes = 256ll * 1024 * 1024;

// Reads the picture in a file: JPEG, or any other format the installed image plugins read. A
// photo's recorded orientation is applied, so it comes out upright; a picture with transparency
// keeps it (picture.h). Throws RuntimeError with Cause::UserInput and a message that names the
// file and the reason when the file is missing (a link to nothing and a loop of links named as
// such), is a folder, cannot be read, is no picture, is damaged, or is larger than the limits
// above; only a file that is no picture is told the accepted formats, and a picture too large
// the limits; with Cause::OutOfMemory (Code::OutOfMemory) and the memory the picture
// needs when memory for it runs out. An empty file name gives a null picture, as the forms
// runtime always has.
Picture LoadPicture(const QString& fileName);

// Decodes a picture held in memory, with the same formats, limits and errors as LoadPicture;
// messages name it `nameForMessages`.
Picture pictureFromData(const QByteArray& data, const QString& nameForMessages);

// Decodes the picture of a resource of the program (a path such as ":/pictures/icon.png"), with
// the same formats and limits as LoadPicture. Throws RuntimeError (Cause::Fault) when the
// resource is missing or cannot be decoded: that is a broken build. Programs share decoded
// resources through EmbeddedPictures (embedded_pictures.h).
Picture pictureFromResource(const QString& path);

} // namespace runtime
