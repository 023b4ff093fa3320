#pragma once

#include "picture.h"

#include <QByteArray>
#include <QString>

namespace runtime {

// The largest picture LoadPicture accepts.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr qint64 kMaxPictureBytes = 256ll * 1024 * 1024;

// Reads the picture in a file: JPEG, or any other format the installed image plugins read.
// Throws RuntimeError with Cause::UserInput and a message that names the file and the reason
// when the file is missing, is a folder, cannot be read, is no picture, or is larger than the
// limits above. An empty file name gives a null picture, as the forms runtime always has.
Picture LoadPicture(const QString& fileName);

// Decodes a picture held in memory, with the same formats, limits and errors as LoadPicture;
// messages name it `nameForMessages`. Throws RuntimeError (Cause::UserInput) for empty data, data
// that is no picture, and pictures larger than the limits.
Picture pictureFromData(const QByteArray& data, const QString& nameForMessages);

// A picture embedded in the program's resources, decoded once and shared afterwards. Throws
// RuntimeError (Cause::Fault) when the resource is missing: that is a broken build.
Picture embeddedPicture(const QString& resourceName);

} // namespace runtime
