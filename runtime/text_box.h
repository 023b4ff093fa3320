#pragma once

#include <QLineEdit>

#include <functional>

namespace runtime {

// A single-line text box. Its Change event runs after each edit by the user (typing, deleting,
// pasting: one event per edit), never for text the program stores.
class TextBox : public QLineEdit {
public:
    explicit TextBox(QWidget* parent);

    QString Text() const { return text(); }

    // The handler of the Change event; it runs through the event boundary.
    void onChange(std::function<void()> handler);

private:
    std::function<void()> m_change;
};

} // namespace runtime
