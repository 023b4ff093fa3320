// Taking a picture out of the program: onto the clipboard, or into a file the user names.

#pragma once

#include <runtime/pictures/picture.h>

#include <QString>

class QWidget;

namespace runtime {

// Puts `picture` on the clipboard as an image; other programs may read it as PNG among other
// forms. A null picture clears nothing and puts nothing.
void copyPictureToClipboard(const Picture& picture);

// Writes `picture` into the file `fileName` in the format its extension names: .png, .jpg or
// .jpeg, .bmp (either case). The file is written beside its final place and takes that place only
// once it is complete, so a failed write leaves no half file, and an existing file is replaced
// only by a complete new one. Throws RuntimeError (Cause::UserInput, Code::PathFileAccessError)
// with a message naming the file and the reason when the name ends in another extension, is a
// folder, or the file cannot be written (no permission, no such folder, the disk full).
void writePicture(const Picture& picture, const QString& fileName);

// Asks the user for a file name in the desktop's save dialog, offering `suggestedName` (PNG
// unless the user chooses another type or types another extension), and writes `picture` there
// with writePicture. Returns the file written, or an empty string when the user cancelled.
// Throws as writePicture does.
QString savePictureAs(const Picture& picture, const QString& suggestedName, QWidget* parent);

} // namespace runtime
