// A control array of option buttons: one Click event for all, by index.

#pragma once

#include <runtime/controls/option_button.h>

#include <QButtonGroup>

#include <cstdint>
#include <functional>
#include <map>

namespace runtime {

class EventBoundary;

// A control array of option buttons: one exclusive group whose Click event carries the index
// of the member that became selected, by the user or by SetFocus.
class OptionArray {
public:
    // Click runs through `events`, which must outlive the array.
    OptionArray(QString name, EventBoundary& events);
    OptionArray(const OptionArray&) = delete;
    OptionArray& operator=(const OptionArray&) = delete;

    void add(OptionButton* member);

    // The member with that index. Throws RuntimeError (SubscriptOutOfRange) when there is none.
    OptionButton* Item(std::int32_t index) const;

    // The handler of the array's Click event; it runs through the event boundary.
    void onClick(std::function<void(std::int16_t index)> handler);

    // The selected member, or null before any is selected.
    OptionButton* selected() const;

private:
    QString m_name;
    EventBoundary& m_events;
    std::map<int, OptionButton*> m_members;
    std::function<void(std::int16_t)> m_click;
    // Last, so that it goes first, and with it the connection that runs Click.
    QButtonGroup m_group;
};

} // namespace runtime
