/*
 * Shows each error that reached an event boundary, through the presenter swapped in by
 * setErrorPresenter or else a modal message box, and ends the program with status 1 after a fault
 * either way.
 */
#include "error_reporter.h"

#include "application.h"

#include <QApplication>
#include <QMessageBox>

namespace runtime {

namespace {

ErrorPresenter g_presenter;

void showMessageBox(const RuntimeError& error)
{
    const bool fault = error.cause() == RuntimeError::Cause::Fault;
    QMessageBox box(fault ? QMessageBox::Critical : QMessageBox::Warning,
                    QApplication::applicationName(), error.message(), QMessageBox::Ok,
                    QApplication::activeWindow());
    // Only a fault names its code and warns of the close that reportError then performs.
    if (fault) {
        box.setInformativeText(
            QStringLiteral("Run-time error %1. The program will close.").arg(int(error.code())));
    }
    box.exec();
}

} // namespace

void reportError(const RuntimeError& error)
{
    if (g_presenter) {
        g_presenter(error);
    } else {
        showMessageBox(error);
    }
    if (error.cause() == RuntimeError::Cause::Fault) {
        Application::End(1);
    }
}

ErrorPresenter setErrorPresenter(ErrorPresenter presenter)
{
    return std::exchange(g_presenter, std::move(presenter));
}

} // namespace runtime
