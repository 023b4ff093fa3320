// A control array of option buttons: one Click event for all, by index.

#pragma once

#include <runtime/controls/option_button.h>

#include <QButtonGroup>

#include <cstdint>
#include <functional>
#include <map>

namespace runtime {

class EventBoundary;

class OptionGroup;

// A control array of option buttons: one exclusive group whose Click event carries the index
// of the member that became selected, by the user or by SetFocus. Its members are children of
// one OptionGroup in the window (option_group.h), which a screen reader presents as a group.
class OptionArray {
public:
    // Click runs through `events`, which must outlive the array. The group is made in `window`.
    OptionArray(QString name, EventBoundary& events, QWidget* window);
    OptionArray(const OptionArray&) = delete;
    OptionArray& operator=(const OptionArray&) = delete;

    // The widget the members are made in.
    QWidget* group() const;
    // Joins a member made in group().
    void add(OptionButton* member);
    // Once every member is made: the group fits around them (option_group.h).
    void fitGroup();

    // The group's name for a screen reader, such as "Raster operation".
    void setAccessibleName(const QString& name);

    // The member with that index. Throws RuntimeError (SubscriptOutOfRange) when there is none.
    OptionButton* Item(std::int32_t index) const;

    // The handler of the array's Click event; it runs through the event boundary.
    void onClick(std::function<void(std::int16_t index)> handler);

    // The selected member, or null before any is selected.
    OptionButton* selected() const;

private:
    QString m_name;
    EventBoundary& m_events;
    // A child of the window, which deletes it.
    OptionGroup* m_groupWidget;
    std::map<int, OptionButton*> m_members;
    std::function<void(std::int16_t)> m_click;
    // Last, so that it goes first, and with it the connection that runs Click.
    QButtonGroup m_group;
};

} // namespace runtime
