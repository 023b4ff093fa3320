// An option button: its Value and SetFocus, which may select it.

#pragma once

#include <QRadioButton>

namespace runtime {

class EventBoundary;

// One member of an option button array (option_array.h).
class OptionButton : public QRadioButton {
    Q_OBJECT

public:
    OptionButton(int index, QWidget* parent);

    int index() const { return m_index; }

    // Moves the keyboard focus here and shows the focus frame, as the Tab key would. An option that
    // was not selected becomes the selected member of its group, and its array's Click event runs
    // with this index before the call returns.
    void SetFocus();

private:
    EventBoundary& m_events;
    int m_index;
};

} // namespace runtime
