// How the runtime's widgets get their roles for a screen reader.

#include <runtime/controls/accessible_roles.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace runtime {

namespace {

// The toolkit asks this factory about each object, passing its class name; non-widgets and any
// other class get null, so the toolkit falls back to its own interface.
QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("runtime::PictureBox")) {
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    }
    if (className == QLatin1String("runtime::OptionGroup")) {
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    }
    return nullptr;
}

} // namespace

void installAccessibleRoles()
{
    // The static's initialiser runs once, so the factory is installed only on the first call.
    static const bool installed = [] {
        QAccessible::installFactory(interfaceFor);
        return true;
    }();
    (void)installed;
}

} // namespace runtime
