// How a window's help and the About part are laid out.

#include <runtime/core/help_window.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace runtime {

HelpWindow::HelpWindow(const QString& windowCaption, const QString& help, const QString& about,
                       QWidget* parent)
    : QDialog(parent), m_browser(new QTextBrowser(this))
{
    setWindowTitle(tr("Help: %1").arg(windowCaption));
    const QString name = QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion();
    m_browser->setOpenExternalLinks(true);
    m_browser->setHtml(QStringLiteral("%1<h3>%2</h3>%3")
                           .arg(help, tr("About %1 %2").arg(name, version).toHtmlEscaped(), about));
    m_browser->setAccessibleName(tr("Help text"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(buttons);
    // Keys go to the text at once, so it scrolls with the arrows and Page keys.
    m_browser->setFocus();
    const QFontMetrics metrics(font());
    resize(metrics.averageCharWidth() * 76, metrics.height() * 38);
}

QString HelpWindow::text() const
{
    return m_browser->toPlainText();
}

} // namespace runtime
