// How the group of an option array is placed and presented to a screen reader.

#include <runtime/controls/option_group.h>

#include <runtime/controls/accessible_roles.h>

namespace runtime {

OptionGroup::OptionGroup(QWidget* window) : QWidget(window)
{
    installAccessibleRoles();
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
