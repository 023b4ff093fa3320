// The message box that shows a run-time error.

#include <runtime/core/error_reporter.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>

namespace runtime {

namespace {

// The context of this file's messages for translators.
class Messages {
    Q_DECLARE_TR_FUNCTIONS(runtime::ErrorReporter)
};

void showMessageBox(const RuntimeError& error)
{
    const bool fault = error.isFault();
    // Faults get a critical icon, and other errors a warning, because only a fault ends the
    // program afterwards.
    QMessageBox box(fault ? QMessageBox::Critical : QMessageBox::Warning,
                    QApplication::applicationName(), error.message(), QMessageBox::Ok,
                    QApplication::activeWindow());
    if (fault) {
        box.setInformativeText(
            Messages::tr("Run-time error %1. The program will close.").arg(int(error.code())));
    }
    // Blocks in a modal loop until the user closes the box.
    box.exec();
}

} // namespace

void ErrorReporter::show(const RuntimeError& error) const
{
    if (m_presenter) {
        m_presenter(error);
    } else {
        showMessageBox(error);
    }
}

ErrorPresenter ErrorReporter::setPresenter(ErrorPresenter presenter)
{
    // Handing back the old presenter lets a test put it back when it is done.
    return std::exchange(m_presenter, std::move(presenter));
}

} // namespace runtime
