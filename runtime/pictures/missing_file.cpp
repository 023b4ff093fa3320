// How a path that reaches no file is explained.

#include <runtime/pictures/missing_file.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace runtime {

namespace {

// The context of this file's messages for translators.
class Messages {
    Q_DECLARE_TR_FUNCTIONS(runtime::MissingFile)
};

// The kernel follows at most 40 links in a row; a longer chain counts as a loop.
constexpr int kMaxLinks = 40;

QString quoted(const QString& path)
{
    return u'"' + QDir::toNativeSeparators(path) + u'"';
}

// Where a chain of symbolic links that starts at `link` leads: the first path that is no link.
QString endOfLinks(const QString& link)
{
    QString current = link;
    for (int hop = 0; hop < kMaxLinks && QFileInfo(current).isSymLink(); ++hop) {
        current = QFileInfo(current).symLinkTarget();
    }
    return current;
}

} // namespace

QString whyMissing(const QString& path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        return QString();
    }
    const int error = errno;
    switch (error) {
    case ELOOP:
        return Messages::tr("it is a symbolic link in a loop of links, which leads to no file");
    case ENOENT:
        if (QFileInfo(path).isSymLink()) {
            return Messages::tr("it is a symbolic link to %1, which does not exist")
                .arg(quoted(endOfLinks(path)));
        }
        return Messages::tr("the file does not exist");
    case EACCES:
        return Messages::tr("a folder on its path may not be searched (permission denied)");
    case ENOTDIR:
        return Messages::tr("a part of its path is a file, not a folder");
    case ENAMETOOLONG:
        return Messages::tr("its name is too long");
    default:
        return Messages::tr("it cannot be reached (%1)")
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

} // namespace runtime
