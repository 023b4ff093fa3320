// How the command line is read, and what the program answers on the terminal.

#include "command_line.h"

#include <QCoreApplication>

namespace {

// The context of this file's messages for translators.
class Messages {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// Options the toolkit takes from the command line (QCoreApplication, QGuiApplication,
// QApplication and the X11 platform), without their dashes.
const QStringList& toolkitOptions()
{
    // Built once, on the first call, and kept for the program's life; contains compares whole
    // names case-sensitively, so "--Style" counts as unknown.
    static const QStringList options = {
        QStringLiteral("platform"),
        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),
        QStringLiteral("qwindowgeometry"),
        QStringLiteral("geometry"),
        QStringLiteral("qwindowicon"),
        QStringLiteral("icon"),
        QStringLiteral("qwindowtitle"),
        QStringLiteral("title"),
        QStringLiteral("reverse"),
        QStringLiteral("session"),
        QStringLiteral("style"),
        QStringLiteral("stylesheet"),
        QStringLiteral("widgetcount"),
        QStringLiteral("qmljsdebugger"),
        QStringLiteral("display"),
        QStringLiteral("name"),
        QStringLiteral("visual"),
        QStringLiteral("ncols"),
        QStringLiteral("cmap"),
        QStringLiteral("nograb"),
        QStringLiteral("dograb"),
        QStringLiteral("sync"),
        QStringLiteral("testability"),
        QStringLiteral("fontengine"),
        QStringLiteral("dialogs"),
    };
    return options;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    // Starts as Run with no option and changes only when an unknown option is met.
    CommandLine result;
    // Every argument is looked at, so --help or --version wins even after an unknown option:
    // {"--bogus", "--version"} gives Version.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            return {CommandLine::Action::Help, {}};
        }
        if (argument == QLatin1String("--version")) {
            return {CommandLine::Action::Version, {}};
        }
        // Skips single-dash options such as -style, a bare "--", and values given as the next
        // argument, such as "xcb" after -platform. Once an unknown option has been found, every
        // later one is skipped too, so the first unknown option is the one reported.
        if (argument.size() <= 2 || !argument.startsWith(QLatin1String("--")) ||
            result.action != CommandLine::Action::Run) {
            continue;
        }
        // Drops the two dashes and any "=value": "--style=Fusion" gives "style", and "--reverse"
        // gives "reverse".
        const QString name = argument.mid(2).section(QLatin1Char('='), 0, 0);
        if (!toolkitOptions().contains(name)) {
            result = {CommandLine::Action::UnknownOption, argument};
        }
    }
    // Run here means no "--" option was unknown; single-dash options are not checked here.
    return result;
}

// %1 is replaced by the path passed in after the text goes through translation, so a translation
// must keep the %1.
QString usageText(const QString& restorePicture)
{
    return Messages::tr(
               "Usage: ropdemo [--help | --version | QT-OPTION...]\n\n"
               "Shows, in three windows, how a picture is copied from one picture box into "
               "another:\nscaled, mirrored, reduced, enlarged, and combined with the destination "
               "under any of\nthe 256 raster operations.\n"
               "\n"
               "  -h, --help          show this help and end\n"
               "      --version       show the version and end\n"
               "\n"
               "Qt's options, among them:\n"
               "  -platform NAME      where the windows show: xcb (X11), wayland, offscreen\n"
               "  -style NAME         the look of the controls, such as Fusion\n"
               "  -reverse            lay out text from right to left\n"
               "  -display DISPLAY    the X server to use\n"
               "\n"
               "Environment:\n"
               "  DISPLAY, WAYLAND_DISPLAY      the graphical session to show the windows in\n"
               "  QT_QPA_PLATFORM               as -platform\n"
               "  QT_SCALE_FACTOR, QT_FONT_DPI  the size of the windows on the screen\n"
               "  LANGUAGE, LC_ALL, LC_MESSAGES, LANG\n"
               "                                the language of the program's text\n"
               "  ROPDEMO_SIMD=off|avx2|avx512  the raster engine's code path; the best the\n"
               "                                processor has by default\n"
               "\n"
               "\"Restore image\" shows the picture %1.\n"
               "F1 in a window shows its help.\n")
        .arg(restorePicture);
}

QString versionText()
{
    // Not translated; the version is empty if the application version was not set before the call.
    return QStringLiteral("ropdemo %1\n").arg(QCoreApplication::applicationVersion());
}

QString unknownOptionText(const QString& option)
{
    // The option is shown exactly as given, dashes and any "=value" included.
    return Messages::tr("ropdemo: unknown option '%1'\n"
                        "Try 'ropdemo --help' for more information.\n")
        .arg(option);
}
