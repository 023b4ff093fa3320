// Why no file can be reached at a path, as a clause for a message.

#pragma once

#include <QString>

namespace runtime {

// Why no file can be reached at `path`, as a clause for a message ("the file does not exist",
// "it is a symbolic link to "/x/y.jpg", which does not exist", ...): a symbolic link whose
// target is missing and a loop of links are told apart from a missing file, and so are folders
// on the path that may not be searched. Empty when `path` leads to a file or folder.
QString whyMissing(const QString& path);

} // namespace runtime
