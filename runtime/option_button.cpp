#include "option_button.h"

#include "event_boundary.h"

namespace runtime {

OptionButton::OptionButton(int index, QWidget* parent) : QRadioButton(parent), m_index(index) {}

void OptionButton::SetFocus()
{
    EventBoundary::noteChange();
    setFocus(Qt::OtherFocusReason);
    if (!isChecked()) {
        // Checking emits toggled(), which raises the array's Click inside this call.
        setChecked(true);
        EventBoundary::rethrowPending();
    }
}

} // namespace runtime
