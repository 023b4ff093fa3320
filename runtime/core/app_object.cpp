// Where App.Path points.

#include <runtime/core/app_object.h>

#include <runtime/core/program.h>

namespace runtime {

QString AppObject::Path() const
{
    return Program::current().appPath();
}

} // namespace runtime
