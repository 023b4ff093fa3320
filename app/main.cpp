#include "form1.h"
#include "windows.h"

#include <runtime/core/default_instances.h>
#include <runtime/core/program.h>
#include <runtime/core/translations.h>

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ropdemo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    // Windows are hidden and shown, never closed; the program ends by End alone.
    QApplication::setQuitOnLastWindowClosed(false);
    runtime::installTranslations(application);

    runtime::Program program;
    registerWindows();
    program.events().raise([] { runtime::defaultInstance<Form1>().Show(); });
    return program.hasEnded() ? program.exitCode() : QApplication::exec();
}
