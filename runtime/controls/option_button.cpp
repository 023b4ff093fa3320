// How an option button is selected by the program and shows the focus cue.

#include <runtime/controls/option_button.h>

#include <runtime/core/program.h>
#include <runtime/core/runtime_call.h>

namespace runtime {

OptionButton::OptionButton(int index, QWidget* parent)
    : QRadioButton(parent), m_events(Program::current().events()), m_index(index)
{
}

void OptionButton::SetFocus()
{
    // Checking the option below emits toggled(), which raises the array's Click inside this call;
    // the guard throws the error that Click left.
    const RuntimeCall call(m_events);
    setFocus(Qt::OtherFocusReason);
    // The style draws the focus frame only in a window whose focus was last moved by the
    // keyboard; a focus the program moved must show as well, or the next key seems to vanish.
    window()->setAttribute(Qt::WA_KeyboardFocusChange);
    update();
    if (!isChecked()) {
        setChecked(true);
    }
}

} // namespace runtime
