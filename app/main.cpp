#include "form1.h"
#include "windows.h"

#include <runtime/application.h>
#include <runtime/default_instances.h>
#include <runtime/event_boundary.h>

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ropdemo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    // Windows are hidden and shown, never closed; the program ends by End alone.
    QApplication::setQuitOnLastWindowClosed(false);

    registerWindows();
    runtime::EventBoundary::raise([] { runtime::defaultInstance<Form1>().Show(); });

    const int exitCode =
        runtime::Application::hasEnded() ? runtime::Application::exitCode() : QApplication::exec();
    runtime::DefaultInstances::destroyAll();
    return exitCode;
}
