// The command line: what answers on the terminal, and what is left to Qt.

#include <app/command_line.h>

#include <QtTest>

// Registers the enum with Qt's metatype system, which QTest::addColumn and QFETCH need before a
// column can hold a CommandLine::Action.
Q_DECLARE_METATYPE(CommandLine::Action)

class tst_CommandLine : public QObject {
    Q_OBJECT

private slots:
    void actions_data();
    void actions();
};

void tst_CommandLine::actions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QString>("unknown");
    using Action = CommandLine::Action;
    // Each row gives the arguments exactly as passed, with no program name in front; "unknown"
    // stays empty unless the action is UnknownOption.
    QTest::newRow("nothing") << QStringList{} << Action::Run << "";
    QTest::newRow("Qt's options") << QStringList{"-platform", "xcb", "-style", "Fusion", "-reverse"}
                                  << Action::Run << "";
    // Qt's options are known with one or two dashes, and with their value either as the next
    // argument or after "=".
    QTest::newRow("Qt's options with two dashes")
        << QStringList{"--platform", "offscreen", "--style=Fusion", "--display", ":1"}
        << Action::Run << "";
    QTest::newRow("a lone double dash") << QStringList{"--"} << Action::Run << "";
    QTest::newRow("--help") << QStringList{"--help"} << Action::Help << "";
    QTest::newRow("-h") << QStringList{"-h"} << Action::Help << "";
    QTest::newRow("--version") << QStringList{"--version"} << Action::Version << "";
    QTest::newRow("unknown") << QStringList{"--colour"} << Action::UnknownOption << "--colour";
    // The unknown option is reported as written, its "=value" included.
    QTest::newRow("unknown with a value")
        << QStringList{"-style", "Fusion", "--size=3"} << Action::UnknownOption << "--size=3";
    QTest::newRow("the first unknown")
        << QStringList{"--a", "--b"} << Action::UnknownOption << "--a";
    // These two rows put the unknown option first, so Help and Version must outrank UnknownOption
    // wherever they appear.
    QTest::newRow("--help wins over an unknown one")
        << QStringList{"--bogus", "--help"} << Action::Help << "";
    QTest::newRow("--version wins over an unknown one")
        << QStringList{"--bogus", "--version"} << Action::Version << "";
}

void tst_CommandLine::actions()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, unknown);
    const CommandLine commandLine = parseCommandLine(arguments);
    QCOMPARE(commandLine.action, action);
    QCOMPARE(commandLine.unknownOption, unknown);
}

// Runs with a QCoreApplication only, since parsing needs no widgets.
QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_command_line.moc"
