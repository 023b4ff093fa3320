// The help of a window: what it shows and the keys it takes, and what the program is.

#pragma once

#include <QDialog>

class QTextBrowser;

namespace runtime {

// A short help for one window: its own text (rich text, as the window gives it), then an About
// part (the program's name and version, and the text the program gives for its licence and
// documentation). Escape or "Close" closes it.
class HelpWindow : public QDialog {
    Q_OBJECT

public:
    // `windowCaption` names the window the help is about; `help` and `about` are rich text.
    HelpWindow(const QString& windowCaption, const QString& help, const QString& about,
               QWidget* parent);

    // The whole text shown, as plain text.
    QString text() const;

private:
    QTextBrowser* m_browser;
};

} // namespace runtime
