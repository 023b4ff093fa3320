// How the explorer writes indexes, codes, names and formulas of operations.

#include "operation_text.h"

#include <gdi/raster_op.h>
#include <gdi/rop_formula.h>

#include <QStringList>

namespace explorer {

QString indexText(std::uint8_t index)
{
    // The result is always two uppercase digits, zero-padded. For example, 10 gives "0A".
    return QStringLiteral("%1").arg(index, 2, 16, QChar(u'0')).toUpper();
}

QString typedCode(std::uint8_t index)
{
    if (const gdi::NamedRop* named = gdi::namedRop(index)) {
        // The published code is written in uppercase hexadecimal without padding, so 0x42 gives
        // "&H42".
        return QStringLiteral("&H") + QString::number(named->code, 16).toUpper();
    }
    // The index fills the top of the three bytes. For example, 0xFE gives "&HFE0000".
    return QStringLiteral("&H") + indexText(index) + QStringLiteral("0000");
}

QString publishedName(std::uint8_t index)
{
    const gdi::NamedRop* named = gdi::namedRop(index);
    return named ? QString::fromLatin1(named->name) : QString();
}

QString formula(std::uint8_t index)
{
    return QString::fromStdString(gdi::ropFormula(index));
}

QString cellName(std::uint8_t index)
{
    QStringList parts{indexText(index)};
    // The name part is left out when it is empty, so unnamed cells have two parts instead of
    // three.
    if (const QString name = publishedName(index); !name.isEmpty()) {
        parts << name;
    }
    parts << formula(index);
    return parts.join(QStringLiteral(", "));
}

} // namespace explorer
