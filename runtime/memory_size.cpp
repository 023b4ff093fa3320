/*
 * Formats a byte count as plain bytes below 1024, otherwise in KiB up to TiB with one decimal
 * below 10: 1536 gives "1.5 KiB", 20480 gives "20 KiB".
 */
#include "memory_size.h"

namespace runtime {

QString memorySize(std::uint64_t bytes)
{
    if (bytes < 1024) {
        return QStringLiteral("%1 bytes").arg(bytes);
    }
    static const char* const units[] = {"KiB", "MiB", "GiB", "TiB"};
    double amount = double(bytes) / 1024;
    int unit = 0;
    while (amount >= 1024 && unit < 3) {
        amount /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(QString::number(amount, 'f', amount < 10 ? 1 : 0),
                                       QLatin1String(units[unit]));
}

} // namespace runtime
