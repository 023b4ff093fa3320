// How text becomes a 32-bit integer and back.

#include <runtime/text/conversions.h>

#include <runtime/core/runtime_error.h>
#include <runtime/text/quoted_text.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace runtime {

namespace {

// Magnitudes are accumulated in 64 bits and stop growing past this, which is beyond every 32-bit
// value and far from wrapping, so a text of any length is judged correctly.
constexpr std::uint64_t kSaturated = std::uint64_t(1) << 40;
constexpr std::uint64_t kMaxUnsigned32 = 0xFFFFFFFFu;
constexpr std::int64_t kMinLong = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMaxLong = std::numeric_limits<std::int32_t>::max();

// The context of the conversions' messages for translators.
class Messages {
    Q_DECLARE_TR_FUNCTIONS(runtime::Conversions)
};

// The text being converted, and what its messages call it: "text" unless the caller named it.
struct Given {
    const QString& text;
    const QString& name;

    QString subject() const { return name.isEmpty() ? Messages::tr("text") : name; }
    // How a message about the text begins: "The code", or "The code "x"" with the text quoted.
    QString opening(bool quoted = true) const
    {
        //: How a message about a typed text begins; %1 is what the user knows it by, such as
        //: "code". The first letter is made a capital.
        QString phrase = Messages::tr("the %1").arg(subject());
        if (quoted) {
            phrase += u' ' + quotedText(text);
        }
        if (!phrase.isEmpty()) {
            phrase[0] = phrase.at(0).toUpper();
        }
        return phrase;
    }
};

// What is wrong with a text that gives no number: a sentence about this text, then the one rule
// that applies to it.
struct Problem {
    QString what;
    QString rule;
};

QString anyNumberRule()
{
    return Messages::tr("Type a number such as 13369376, or hexadecimal after &H such as "
                        "&HCC0020.");
}

bool isFullWidthDigit(QChar c)
{
    return c >= QChar(0xFF10) && c <= QChar(0xFF19);
}

// A decimal number with an exponent, as other programs write it: 1e3, -2.5E+4.
bool hasExponent(QStringView body)
{
    const qsizetype e = std::max(body.indexOf(u'e'), body.indexOf(u'E'));
    if (e <= 0 || e + 1 >= body.size()) {
        return false;
    }
    const auto isNumberPart = [](QStringView part, bool point) {
        qsizetype digits = 0;
        for (qsizetype i = 0; i < part.size(); ++i) {
            const QChar c = part.at(i);
            if (c >= u'0' && c <= u'9') {
                ++digits;
            } else if (!((c == u'+' || c == u'-') && i == 0) && !(point && c == u'.')) {
                return false;
            }
        }
        return digits > 0;
    };
    return isNumberPart(body.left(e), true) && isNumberPart(body.mid(e + 1), false);
}

// Why `body` (the text without the white space around it) gives no number.
Problem whyNoNumber(const Given& given, QStringView body)
{
    const QString marks = marksExplained(given.text);
    if (given.text.isEmpty()) {
        return {Messages::tr("%1 is empty.").arg(given.opening(false)), anyNumberRule()};
    }
    if (body.isEmpty()) {
        return {Messages::tr("%1 holds only white space%2.").arg(given.opening(), marks),
                anyNumberRule()};
    }
    if (std::any_of(body.begin(), body.end(), isFullWidthDigit)) {
        return {Messages::tr("%1 is written in full-width digits (U+FF10 to U+FF19)%2.")
                    .arg(given.opening(), marks),
                Messages::tr("Type the ordinary digits 0 to 9.")};
    }
    if (std::any_of(body.begin(), body.end(),
                    [](QChar c) { return c.isDigit() && c.unicode() > 0x7F; })) {
        return {Messages::tr("%1 holds digits of another script%2.").arg(given.opening(), marks),
                Messages::tr("Type the ordinary digits 0 to 9.")};
    }
    const QString notNumber = Messages::tr("%1 is not a number%2.").arg(given.opening(), marks);
    if (body.front() == u'&') {
        const QChar letter = body.size() > 1 ? body.at(1).toUpper() : QChar();
        if (letter == u'H') {
            return {notNumber, Messages::tr("After &H come the hexadecimal digits 0 to 9 and A "
                                            "to F, as in &HCC0020.")};
        }
        if (letter == u'O') {
            return {notNumber, Messages::tr("After &O come the octal digits 0 to 7, as in &O377.")};
        }
        return {notNumber, Messages::tr("After & comes H for a hexadecimal number (&HCC0020) or "
                                        "O for an octal one (&O377).")};
    }
    if (hasExponent(body)) {
        return {Messages::tr("%1 has an exponent%2.").arg(given.opening(), marks),
                Messages::tr("Exponents are not accepted: write all the digits, as 1000 for 1e3.")};
    }
    if (std::any_of(body.begin(), body.end(), [](QChar c) { return c.isSpace(); })) {
        return {Messages::tr("%1 has white space inside the number%2.").arg(given.opening(), marks),
                Messages::tr("Write the digits together, without blanks.")};
    }
    if (body.contains(u',')) {
        return {Messages::tr("%1 has a comma%2.").arg(given.opening(), marks),
                Messages::tr("Write the digits without separators, and a fraction with a point: "
                             "2.5.")};
    }
    return {notNumber, anyNumberRule()};
}

[[noreturn]] void throwTypeMismatch(const Given& given, QStringView body)
{
    const Problem problem = whyNoNumber(given, body);
    throw RuntimeError(RuntimeError::Cause::UserInput, RuntimeError::Code::TypeMismatch,
                       problem.what + u' ' + problem.rule);
}

// `base` is 10, 16 or 8: the rule names the limit of the form the text was written in.
[[noreturn]] void throwOverflow(const Given& given, int base)
{
    const QString rule =
        base == 16  ? Messages::tr("After &H come at most 8 hexadecimal digits: &HFFFFFFFF is -1.")
        : base == 8 ? Messages::tr("The largest octal number is &O37777777777, which is -1.")
                    : Messages::tr("A number runs from -2147483648 to 2147483647.");
    throw RuntimeError(
        RuntimeError::Cause::UserInput, RuntimeError::Code::Overflow,
        Messages::tr("%1 is beyond 32 bits%2.").arg(given.opening(), marksExplained(given.text)) +
            u' ' + rule);
}

// A single that gives no 32-bit integer, not being finite or beyond 32 bits once rounded, is the
// program's fault, not the user's.
[[noreturn]] void throwNotWhole(double x)
{
    throw RuntimeError(
        RuntimeError::Cause::Fault, RuntimeError::Code::Overflow,
        std::isfinite(x)
            ? Messages::tr("Cannot convert %1 to a whole number: it is beyond 32 bits "
                           "(-2147483648 to 2147483647).")
                  .arg(QString::number(x, 'g', 9))
            : Messages::tr("Cannot convert %1 to a whole number: it is not a finite number.")
                  .arg(QString::number(x)));
}

// Any Unicode white space counts as a blank around the number: a line copied with its line
// break, or a no-break or thin space from a document, still gives the code it shows. QChar's
// white space is exactly Unicode's White_Space property.
bool isBlank(QChar c)
{
    return c.isSpace();
}

bool isDecimalDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The value of `c` as a digit in `base` (8 or 16), or -1.
int digitValue(QChar c, int base)
{
    int value = -1;
    if (c >= u'0' && c <= u'9') {
        value = c.unicode() - u'0';
    } else if (c >= u'a' && c <= u'f') {
        value = c.unicode() - u'a' + 10;
    } else if (c >= u'A' && c <= u'F') {
        value = c.unicode() - u'A' + 10;
    }
    return value < base ? value : -1;
}

// "&H…" or "&O…" without the surrounding blanks. The digits form an unsigned 32-bit pattern that
// is read as two's complement, so "&HFFFFFFFF" is -1; leading zeros do not count towards the
// 32 bits. A trailing '&' (the long type suffix) is allowed.
std::int32_t radixToLong(QStringView body, const Given& given)
{
    const QChar letter = body.size() > 1 ? body.at(1) : QChar();
    const int base = (letter == u'H' || letter == u'h')   ? 16
                     : (letter == u'O' || letter == u'o') ? 8
                                                          : 0;
    if (base == 0) {
        throwTypeMismatch(given, body);
    }
    QStringView digits = body.mid(2);
    if (digits.endsWith(u'&')) {
        digits.chop(1);
    }
    if (digits.isEmpty()) {
        throwTypeMismatch(given, body);
    }
    std::uint64_t value = 0;
    for (QChar c : digits) {
        const int digit = digitValue(c, base);
        if (digit < 0) {
            throwTypeMismatch(given, body);
        }
        if (value < kSaturated) {
            value = value * std::uint64_t(base) + std::uint64_t(digit);
        }
    }
    // Every digit is checked before overflow is reported: "&H1234567890X" is no number at all.
    if (value > kMaxUnsigned32) {
        throwOverflow(given, base);
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// An optional sign, digits, and an optional '.' with more digits; at least one digit in all.
std::int32_t decimalToLong(QStringView body, const Given& given)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < body.size() && (body.at(i) == u'+' || body.at(i) == u'-')) {
        negative = body.at(i) == u'-';
        ++i;
    }
    std::uint64_t magnitude = 0;
    qsizetype digitCount = 0;
    for (; i < body.size() && isDecimalDigit(body.at(i)); ++i, ++digitCount) {
        if (magnitude < kSaturated) {
            magnitude = magnitude * 10 + std::uint64_t(body.at(i).unicode() - u'0');
        }
    }
    // The fraction decides the rounding: above one half rounds up, below rounds down, exactly one
    // half rounds to the even neighbour.
    enum class Fraction { Zero, BelowHalf, Half, AboveHalf } fraction = Fraction::Zero;
    if (i < body.size() && body.at(i) == u'.') {
        ++i;
        const qsizetype first = i;
        for (; i < body.size() && isDecimalDigit(body.at(i)); ++i, ++digitCount) {
            const int digit = body.at(i).unicode() - u'0';
            if (i == first) {
                fraction = digit > 5    ? Fraction::AboveHalf
                           : digit == 5 ? Fraction::Half
                           : digit > 0  ? Fraction::BelowHalf
                                        : Fraction::Zero;
            } else if (digit != 0) {
                if (fraction == Fraction::Half) {
                    fraction = Fraction::AboveHalf;
                } else if (fraction == Fraction::Zero) {
                    fraction = Fraction::BelowHalf;
                }
            }
        }
    }
    if (digitCount == 0 || i != body.size()) {
        throwTypeMismatch(given, body);
    }
    const bool roundUp =
        fraction == Fraction::AboveHalf || (fraction == Fraction::Half && magnitude % 2 == 1);
    if (roundUp && magnitude < kSaturated) {
        ++magnitude;
    }
    const std::int64_t value = negative ? -std::int64_t(magnitude) : std::int64_t(magnitude);
    if (value < kMinLong || value > kMaxLong) {
        throwOverflow(given, 10);
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

std::int32_t textToLong(const QString& text, const QString& name)
{
    const Given given{text, name};
    QStringView body(text);
    while (!body.isEmpty() && isBlank(body.front())) {
        body = body.mid(1);
    }
    while (!body.isEmpty() && isBlank(body.back())) {
        body.chop(1);
    }
    if (body.isEmpty()) {
        throwTypeMismatch(given, body);
    }
    if (body.front() == u'&') {
        return radixToLong(body, given);
    }
    return decimalToLong(body, given);
}

QString numberRules()
{
    return Messages::tr("A number from -2147483648 to 2147483647: decimal (13369376, -1), "
                        "hexadecimal after &H with at most 8 digits (&HCC0020, &HFFFFFFFF is -1) "
                        "or octal after &O (&O377). Blanks and line breaks around it do not "
                        "count. A decimal fraction is rounded to the nearest whole number, an "
                        "exact half to the even one (2.5 gives 2, 3.5 gives 4).");
}

QString longToText(std::int32_t value)
{
    return QString::number(value);
}

std::int32_t singleToLong(float value)
{
    const double x = value; // every float is exact as a double
    if (!std::isfinite(x)) {
        throwNotWhole(x);
    }
    double rounded = std::floor(x);
    const double rest = x - rounded; // exact: both lie within one unit of each other
    if (rest > 0.5 || (rest == 0.5 && std::fmod(rounded, 2.0) != 0.0)) {
        rounded += 1.0;
    }
    if (rounded < double(kMinLong) || rounded > double(kMaxLong)) {
        throwNotWhole(x);
    }
    return static_cast<std::int32_t>(rounded);
}

} // namespace runtime
