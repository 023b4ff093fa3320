/*
 * A line edit that passes each user edit, never programmatic text changes, to its stored Change
 * handler through the event boundary.
 */
#include "text_box.h"

#include "event_boundary.h"

namespace runtime {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (m_change) {
            EventBoundary::raise(m_change);
        }
    });
}

void TextBox::onChange(std::function<void()> handler)
{
    m_change = std::move(handler);
}

} // namespace runtime
