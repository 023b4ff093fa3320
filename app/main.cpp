#include "about.h"
#include "command_line.h"
#include "form1.h"
#include "windows.h"

#include <runtime/core/default_instances.h>
#include <runtime/core/program.h>
#include <runtime/core/translations.h>

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <cstdio>

namespace {

// The id of the desktop entry: the launcher, the dock and the Wayland compositor match the
// running windows to the entry and its icon by it.
const char* const kDesktopFileName = "io.github.ropdemo.ropdemo";

void setIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("ropdemo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ROPDEMO_VERSION));
}

// Answers --help, --version or an unknown option on the terminal, without a display: only the
// core of the toolkit starts. Returns the exit status.
int answer(const CommandLine& commandLine, int argc, char* argv[])
{
    QCoreApplication core(argc, argv);
    setIdentity();
    runtime::installTranslations(core);
    switch (commandLine.action) {
    case CommandLine::Action::Help: {
        const QString picture = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() +
                                                         QStringLiteral("/foto_ru.jpg"));
        std::fputs(usageText(picture).toLocal8Bit().constData(), stdout);
        return 0;
    }
    case CommandLine::Action::Version:
        std::fputs(versionText().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::UnknownOption:
    case CommandLine::Action::Run:
        break;
    }
    std::fputs(unknownOptionText(commandLine.unknownOption).toLocal8Bit().constData(), stderr);
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int index = 1; index < argc; ++index) {
        arguments << QString::fromLocal8Bit(argv[index]);
    }
    const CommandLine commandLine = parseCommandLine(arguments);
    if (commandLine.action != CommandLine::Action::Run) {
        return answer(commandLine, argc, argv);
    }

    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    QApplication application(argc, argv);
    setIdentity();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/ropdemo-%1.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);
    // Windows are hidden and shown, never closed; the program ends by End alone.
    QApplication::setQuitOnLastWindowClosed(false);
    runtime::installTranslations(application);

    runtime::Program program;
    program.setAboutText(aboutText());
    registerWindows();
    program.events().raise([] { runtime::defaultInstance<Form1>().Show(); });
    return program.hasEnded() ? program.exitCode() : QApplication::exec();
}
