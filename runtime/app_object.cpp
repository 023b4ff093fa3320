#include "app_object.h"

#include <QCoreApplication>

namespace runtime {

QString AppObject::Path() const
{
    // On Linux this is the folder of /proc/self/exe, so a program started through a symbolic
    // link still finds the files installed beside the real executable.
    return QCoreApplication::applicationDirPath();
}

} // namespace runtime
