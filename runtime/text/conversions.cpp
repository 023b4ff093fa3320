// How text becomes a 32-bit integer and back.

#include <runtime/text/conversions.h>

#include <runtime/core/runtime_error.h>
#include <runtime/text/quoted_text.h>

#include <QCoreApplication>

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
};

// What every message about a text that gives no number ends with.
QString accepted(const Given& given)
{
    const QString numbers =
        given.name.isEmpty()
            ? Messages::tr("Accepted: a number from -2147483648 to 2147483647, decimal "
                           "(13369376) or hexadecimal after &H (&HCC0020), or octal after &O "
                           "(&O377).")
            //: %1 is what the user knows the text by, such as "code".
            : Messages::tr("A %1 is a number from -2147483648 to 2147483647: decimal (13369376) "
                           "or hexadecimal after &H (&HCC0020), or octal after &O (&O377).")
                  .arg(given.name);
    return numbers + u' ' +
           Messages::tr("A decimal fraction is rounded to the nearest whole number, an exact "
                        "half to the even one (2.5 gives 2, 3.5 gives 4).");
}

[[noreturn]] void throwTypeMismatch(const Given& given)
{
    // An empty box is the commonest mistake; say so rather than quote nothing.
    const QString& text = given.text;
    QString what;
    if (text.isEmpty()) {
        what = Messages::tr("The %1 is empty.").arg(given.subject());
    } else if (text.trimmed().isEmpty()) {
        what = Messages::tr("The %1 %2 holds only white space%3.")
                   .arg(given.subject(), quotedText(text), marksExplained(text));
    } else {
        what = Messages::tr("The %1 %2 is not a number%3.")
                   .arg(given.subject(), quotedText(text), marksExplained(text));
    }
    throw RuntimeError(RuntimeError::Cause::UserInput, RuntimeError::Code::TypeMismatch,
                       what + u' ' + accepted(given));
}

[[noreturn]] void throwOverflow(const Given& given)
{
    throw RuntimeError(
        RuntimeError::Cause::UserInput, RuntimeError::Code::Overflow,
        Messages::tr("The %1 %2 is beyond 32 bits%3.")
                .arg(given.subject(), quotedText(given.text), marksExplained(given.text)) +
            u' ' + accepted(given));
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
        throwTypeMismatch(given);
    }
    QStringView digits = body.mid(2);
    if (digits.endsWith(u'&')) {
        digits.chop(1);
    }
    if (digits.isEmpty()) {
        throwTypeMismatch(given);
    }
    std::uint64_t value = 0;
    for (QChar c : digits) {
        const int digit = digitValue(c, base);
        if (digit < 0) {
            throwTypeMismatch(given);
        }
        if (value < kSaturated) {
            value = value * std::uint64_t(base) + std::uint64_t(digit);
        }
    }
    // Every digit is checked before overflow is reported: "&H1234567890X" is no number at all.
    if (value > kMaxUnsigned32) {
        throwOverflow(given);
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
        throwTypeMismatch(given);
    }
    const bool roundUp =
        fraction == Fraction::AboveHalf || (fraction == Fraction::Half && magnitude % 2 == 1);
    if (roundUp && magnitude < kSaturated) {
        ++magnitude;
    }
    const std::int64_t value = negative ? -std::int64_t(magnitude) : std::int64_t(magnitude);
    if (value < kMinLong || value > kMaxLong) {
        throwOverflow(given);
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
        throwTypeMismatch(given);
    }
    if (body.front() == u'&') {
        return radixToLong(body, given);
    }
    return decimalToLong(body, given);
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
