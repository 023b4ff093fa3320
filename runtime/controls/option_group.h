// The group that holds the members of an option array, for a screen reader.

#pragma once

#include <QWidget>

namespace runtime {

// An invisible widget around the members of an option array, so that a screen reader presents
// them as one group (role Grouping, accessible_roles.h) under the group's accessible name. It draws
// nothing and takes no input: what lies under it shows, and clicks where no option is go to the
// window.
class OptionGroup : public QWidget {
    Q_OBJECT

public:
    explicit OptionGroup(QWidget* window);

    // Moves the group onto the smallest rectangle around its children, which keep their places
    // in the window, and puts it beneath the window's other controls.
    void fitToMembers();
};

} // namespace runtime
