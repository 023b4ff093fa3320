// A command button: its Click event, pressed by mouse, Space, Return or Enter.

#pragma once

#include <QPushButton>

#include <functional>

namespace runtime {

class EventBoundary;

// A command button. A '&' in its caption marks the access key, as in Qt. A caption too wide
// for the button wraps at blanks onto further lines, centred, and what still does not fit is
// clipped at the button's face. Space, Return and keypad Enter press the button that has the
// focus; no button is a default button.
class CommandButton : public QPushButton {
    Q_OBJECT

public:
    explicit CommandButton(QWidget* parent);

    // The handler of the Click event; it runs through the event boundary of the program that
    // exists when the button is made.
    void onClick(std::function<void()> handler);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintFace();

    EventBoundary& m_events;
    std::function<void()> m_click;
};

} // namespace runtime
