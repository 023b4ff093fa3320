// Where the caption of the running command is kept.

#include <runtime/core/running_command.h>

#include <QRegularExpression>

namespace runtime {

namespace {

// Events run on the one user-interface thread, one at a time.
QString g_caption;

} // namespace

RunningCommand::RunningCommand(const QString& caption) : m_outer(g_caption)
{
    QString readable = caption;
    readable.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    g_caption = readable.trimmed();
}

RunningCommand::~RunningCommand()
{
    g_caption = m_outer;
}

QString RunningCommand::caption()
{
    return g_caption;
}

} // namespace runtime
