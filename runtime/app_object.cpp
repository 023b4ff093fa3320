/*
 * Forwards App.Path to the application path of the current program.
 */
#include "app_object.h"

#include "program.h"

namespace runtime {

QString AppObject::Path() const
{
    return Program::current().appPath();
}

} // namespace runtime
