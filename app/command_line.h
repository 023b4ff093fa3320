// What the command line asks of the program before any window opens.

#pragma once

#include <QString>
#include <QStringList>

// What the program does with its command line: start the windows (Qt's own options such as
// -platform or -style included), or answer on the terminal and end.
struct CommandLine {
    enum class Action { Run, Help, Version, UnknownOption };
    Action action = Action::Run;
    // The option the program does not know, for Action::UnknownOption.
    QString unknownOption;
};

// Reads the arguments after the program's name. --help (or -h) and --version win over anything
// else; an option starting with "--" that neither the program nor Qt knows is an error. Qt takes
// its options with one dash or two, with their value after "=" or as the next argument.
CommandLine parseCommandLine(const QStringList& arguments);

// What --help prints: what the program is, the Qt options it honours, the environment
// variables it reads, and where the picture of "Restore image" is looked for (`restorePicture`).
QString usageText(const QString& restorePicture);
// What --version prints: "ropdemo <version>".
QString versionText();
// What an unknown option prints: one line naming it, then the hint to --help.
QString unknownOptionText(const QString& option);
