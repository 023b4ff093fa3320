// How the group of an option array is placed and presented to a screen reader.

#include <runtime/controls/option_group.h>

#include <QAccessible>
#include <QAccessibleWidget>

namespace runtime {

namespace {

QAccessibleInterface* groupInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("runtime::OptionGroup") && object && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    }
    return nullptr;
}

} // namespace

OptionGroup::OptionGroup(QWidget* window) : QWidget(window)
{
    static const bool installed = [] {
        QAccessible::installFactory(groupInterface);
        return true;
    }();
    (void)installed;
    setFocusPolicy(Qt::NoFocus);
    // Until the members are known it covers the window, so they are placed in its coordinates.
    setGeometry(window->rect());
}

void OptionGroup::fitToMembers()
{
    QRect bounds;
    for (QWidget* member : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        bounds |= member->geometry();
    }
    const QPoint offset = bounds.topLeft() - geometry().topLeft();
    for (QWidget* member : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        member->move(member->pos() - offset);
    }
    setGeometry(QRect(geometry().topLeft() + offset, bounds.size()));
    lower();
}

} // namespace runtime
