/*
 * Keeps, in file-level globals, whether End has run and with what code; End hides the existing
 * default forms and asks the event loop to return that code.
 */
#include "application.h"

#include "default_instances.h"
#include "event_boundary.h"
#include "form.h"

#include <QCoreApplication>

namespace runtime {

namespace {
bool g_ended = false;
int g_exitCode = 0;
} // namespace

void Application::End(int exitCode)
{
    // A repeated End is ignored and keeps the first exit code.
    if (g_ended) {
        return;
    }
    EventBoundary::noteChange();
    g_ended = true;
    g_exitCode = exitCode;
    for (Form* form : DefaultInstances::existing()) {
        form->hide();
    }
    QCoreApplication::exit(exitCode);
}

bool Application::hasEnded()
{
    return g_ended;
}

int Application::exitCode()
{
    return g_exitCode;
}

void Application::resetForTesting()
{
    g_ended = false;
    g_exitCode = 0;
}

} // namespace runtime
