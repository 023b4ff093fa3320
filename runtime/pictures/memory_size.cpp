// How an amount of memory is written for a message.

#include <runtime/pictures/memory_size.h>

#include <QCoreApplication>

namespace runtime {

namespace {

// The context of this file's messages for translators.
class Messages {
    Q_DECLARE_TR_FUNCTIONS(runtime::MemorySize)
};

} // namespace

QString memorySize(std::uint64_t bytes)
{
    if (bytes < 1024) {
        return Messages::tr("%1 bytes").arg(bytes);
    }
    const QString units[] = {Messages::tr("KiB"), Messages::tr("MiB"), Messages::tr("GiB"),
                             Messages::tr("TiB")};
    double amount = double(bytes) / 1024;
    int unit = 0;
    while (amount >= 1024 && unit < 3) {
        amount /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(QString::number(amount, 'f', amount < 10 ? 1 : 0),
                                       units[unit]);
}

} // namespace runtime
