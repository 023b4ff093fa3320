// How a text is quoted for a message.

#include <runtime/text/quoted_text.h>

#include <QCoreApplication>
#include <QStringList>

namespace runtime {

namespace {

// The context of this file's messages for translators.
class Messages {
    Q_DECLARE_TR_FUNCTIONS(runtime::QuotedText)
};

// Texts longer than this are cut in messages, so a pasted page still gives a readable sentence.
constexpr qsizetype kQuotedLength = 40;

constexpr char16_t kLineBreakMark = u'\u23CE'; // ⏎
constexpr char16_t kTabMark = u'\u21E5';       // ⇥
constexpr char16_t kSpaceMark = u'\u00B7';     // ·

enum class Mark { None, LineBreak, Tab, Space, CodePoint };

bool isLineBreak(char32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// How the character at `i` of `text` is shown, and how many UTF-16 units it takes.
Mark markOf(QStringView text, qsizetype i, qsizetype& units, char32_t& codePoint)
{
    units = 1;
    const QChar c = text.at(i);
    codePoint = c.unicode();
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        units = 2;
        codePoint = QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    if (codePoint == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
        units = 2;
        return Mark::LineBreak;
    }
    if (isLineBreak(codePoint)) {
        return Mark::LineBreak;
    }
    if (codePoint == u'\t') {
        return Mark::Tab;
    }
    if (codePoint == u' ') {
        return Mark::None;
    }
    if (QChar::isSpace(codePoint)) {
        return Mark::Space;
    }
    switch (QChar::category(codePoint)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
        return Mark::CodePoint;
    default:
        return Mark::None;
    }
}

// The part of `text` a message quotes: all of it, or the first 39 characters.
QStringView quotedPart(const QString& text, bool& cut)
{
    cut = text.size() > kQuotedLength;
    if (!cut) {
        return text;
    }
    qsizetype length = kQuotedLength - 1;
    // Never split a surrogate pair: half a character would show as garbage.
    if (text.at(length - 1).isHighSurrogate()) {
        --length;
    }
    return QStringView(text).left(length);
}

} // namespace

QString quotedText(const QString& text)
{
    bool cut = false;
    const QStringView part = quotedPart(text, cut);
    QString shown;
    shown.reserve(part.size() + 2);
    shown += u'"';
    for (qsizetype i = 0; i < part.size();) {
        qsizetype units = 1;
        char32_t codePoint = 0;
        switch (markOf(part, i, units, codePoint)) {
        case Mark::None:
            shown += part.mid(i, units);
            break;
        case Mark::LineBreak:
            shown += QChar(kLineBreakMark);
            break;
        case Mark::Tab:
            shown += QChar(kTabMark);
            break;
        case Mark::Space:
            shown += QChar(kSpaceMark);
            break;
        case Mark::CodePoint:
            shown += QStringLiteral("[U+%1]").arg(uint(codePoint), 4, 16, QChar(u'0')).toUpper();
            break;
        }
        i += units;
    }
    if (cut) {
        shown += QChar(0x2026);
    }
    shown += u'"';
    return shown;
}

QString marksExplained(const QString& text)
{
    bool cut = false;
    const QStringView part = quotedPart(text, cut);
    bool lineBreak = false;
    bool tab = false;
    bool space = false;
    for (qsizetype i = 0; i < part.size();) {
        qsizetype units = 1;
        char32_t codePoint = 0;
        switch (markOf(part, i, units, codePoint)) {
        case Mark::LineBreak:
            lineBreak = true;
            break;
        case Mark::Tab:
            tab = true;
            break;
        case Mark::Space:
            space = true;
            break;
        case Mark::None:
        case Mark::CodePoint:
            break;
        }
        i += units;
    }
    // "(⏎ is a line break, ⇥ a tab)": the first names the verb, the rest share it.
    QStringList meanings;
    const auto add = [&meanings](char16_t mark, const QString& meaning) {
        const QString shown(QChar{mark});
        meanings << (meanings.isEmpty() ? Messages::tr("%1 is %2").arg(shown, meaning)
                                        : QStringLiteral("%1 %2").arg(shown, meaning));
    };
    if (lineBreak) {
        add(kLineBreakMark, Messages::tr("a line break"));
    }
    if (tab) {
        add(kTabMark, Messages::tr("a tab"));
    }
    if (space) {
        add(kSpaceMark, Messages::tr("a space other than the blank"));
    }
    return meanings.isEmpty() ? QString()
                              : QStringLiteral(" (") + meanings.join(QStringLiteral(", ")) + u')';
}

} // namespace runtime
