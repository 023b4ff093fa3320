// Text to 32-bit integer on arbitrary text. The conversion must never crash, must accept exactly
// the documented forms (checked against an independent reference parser for texts that are ASCII
// once the white space around them is gone), must report every refusal as a type mismatch or an
// overflow caused by user input in a message of one line without invisible characters, and must
// round-trip 32-bit values through their decimal, &H and &O texts.
//
// Input: one mode byte, then the text: mode % 3 picks Latin-1, UTF-8 or raw UTF-16 (lone
// surrogates included), so the quoting of long texts in messages meets every kind of character.

#include "fuzz_check.h"
#include "fuzz_input.h"

#include <runtime/core/runtime_error.h>
#include <runtime/text/conversions.h>

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using runtime::RuntimeError;

namespace {

enum class Outcome { Value, TypeMismatch, Overflow };

struct Expected {
    Outcome outcome = Outcome::TypeMismatch;
    std::int32_t value = 0;
};

constexpr Expected mismatch{Outcome::TypeMismatch, 0};
constexpr Expected overflow{Outcome::Overflow, 0};

bool isDigitIn(char c, int base)
{
    if (base == 8) {
        return c >= '0' && c <= '7';
    }
    if (base == 10) {
        return c >= '0' && c <= '9';
    }
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string_view withoutLeadingZeros(std::string_view digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

// The reference reading of the accepted forms, written from their description rather than from
// the conversion's code: it works on whole strings instead of scanning once.
Expected referenceTextToLong(std::string_view text)
{
    if (text.empty()) {
        return mismatch;
    }

    if (text.front() == '&') {
        if (text.size() < 2) {
            return mismatch;
        }
        const char letter = text[1];
        const int base = (letter == 'H' || letter == 'h')   ? 16
                         : (letter == 'O' || letter == 'o') ? 8
                                                            : 0;
        if (base == 0) {
            return mismatch;
        }
        std::string_view digits = text.substr(2);
        if (!digits.empty() && digits.back() == '&') {
            digits.remove_suffix(1);
        }
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(),
                                           [&](char c) { return isDigitIn(c, base); })) {
            return mismatch;
        }
        const std::string_view significant = withoutLeadingZeros(digits);
        // 8 hexadecimal digits hold 32 bits; 11 octal digits hold 33, so the first of 11 must be
        // at most 3.
        const std::size_t maxDigits = base == 16 ? 8 : 11;
        if (significant.size() > maxDigits ||
            (base == 8 && significant.size() == 11 && significant.front() > '3')) {
            return overflow;
        }
        const std::uint32_t pattern =
            significant.empty()
                ? 0
                : std::uint32_t(std::stoul(std::string(significant), nullptr, base));
        return {Outcome::Value, std::int32_t(pattern)};
    }

    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto allDecimal = [](std::string_view digits) {
        return std::all_of(digits.begin(), digits.end(), [](char c) { return isDigitIn(c, 10); });
    };
    if (whole.size() + fraction.size() == 0 || !allDecimal(whole) || !allDecimal(fraction)) {
        return mismatch;
    }
    const std::string_view significant = withoutLeadingZeros(whole);
    // 11 digits are at least 10^10, beyond 32 bits whatever the fraction.
    if (significant.size() > 10) {
        return overflow;
    }
    std::int64_t magnitude = significant.empty() ? 0 : std::stoll(std::string(significant));
    if (!fraction.empty()) {
        const char lead = fraction.front();
        const bool restIsZero = fraction.find_first_not_of('0', 1) == std::string_view::npos;
        const bool half = lead == '5' && restIsZero;
        if (lead > '5' || (lead == '5' && !restIsZero) || (half && magnitude % 2 == 1)) {
            ++magnitude;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return overflow;
    }
    return {Outcome::Value, std::int32_t(value)};
}

// Unicode's White_Space property, as the Unicode standard lists it (PropList.txt).
bool isWhiteSpace(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

QString withoutSurroundingWhiteSpace(const QString& text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && isWhiteSpace(text.at(first).unicode())) {
        ++first;
    }
    while (end > first && isWhiteSpace(text.at(end - 1).unicode())) {
        --end;
    }
    return text.mid(first, end - first);
}

// A message is one line that a person can read: no line break, no control or format character
// (both would also hide or reorder what the message shows).
bool isOneVisibleLine(const QString& message)
{
    for (qsizetype i = 0; i < message.size(); ++i) {
        char32_t c = message.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < message.size() &&
            message.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(message.at(i), message.at(i + 1));
            ++i;
        }
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
        }
    }
    return true;
}

Expected actualTextToLong(const QString& text)
{
    try {
        return {Outcome::Value, runtime::textToLong(text)};
    } catch (const RuntimeError& error) {
        FUZZ_CHECK(error.cause() == RuntimeError::Cause::UserInput);
        FUZZ_CHECK(error.code() == RuntimeError::Code::TypeMismatch ||
                   error.code() == RuntimeError::Code::Overflow);
        FUZZ_CHECK(isOneVisibleLine(error.message()));
        // The message quotes the text, long texts cut after at least 38 characters (one less
        // when the cut would split a surrogate pair); a text with characters that the quote shows
        // by marks is checked by the conversion's tests instead.
        const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) {
            return c == u' ' || (c.isPrint() && !c.isSpace());
        });
        if (plain && !text.isEmpty()) {
            FUZZ_CHECK(error.message().contains(u'"' + text.left(38)));
        }
        return {error.code() == RuntimeError::Code::TypeMismatch ? Outcome::TypeMismatch
                                                                 : Outcome::Overflow,
                0};
    }
}

QString textOf(std::uint8_t mode, const std::uint8_t* data, std::size_t size)
{
    const auto* chars = reinterpret_cast<const char*>(data);
    switch (mode % 3) {
    case 0:
        return QString::fromLatin1(chars, qsizetype(size));
    case 1:
        return QString::fromUtf8(chars, qsizetype(size));
    default: {
        std::vector<char16_t> units(size / 2);
        if (!units.empty()) {
            std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
        }
        return QString::fromUtf16(units.data(), qsizetype(units.size()));
    }
    }
}

std::optional<std::string> asciiOf(const QString& text)
{
    std::string ascii;
    ascii.reserve(std::size_t(text.size()));
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            return std::nullopt;
        }
        ascii.push_back(char(c.unicode()));
    }
    return ascii;
}

void checkRoundTrips(std::int32_t value)
{
    const QString decimal = runtime::longToText(value);
    FUZZ_CHECK(decimal == QString::fromStdString(std::to_string(value)));
    FUZZ_CHECK(runtime::textToLong(decimal) == value);
    const auto pattern = std::uint32_t(value);
    FUZZ_CHECK(runtime::textToLong(QStringLiteral("&H") + QString::number(pattern, 16).toUpper()) ==
               value);
    FUZZ_CHECK(runtime::textToLong(QStringLiteral("&h") + QString::number(pattern, 16)) == value);
    FUZZ_CHECK(runtime::textToLong(QStringLiteral("&O") + QString::number(pattern, 8)) == value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const QString text = textOf(data[0], data + 1, size - 1);
    const Expected actual = actualTextToLong(text);

    if (const std::optional<std::string> ascii = asciiOf(withoutSurroundingWhiteSpace(text))) {
        const Expected expected = referenceTextToLong(*ascii);
        if (actual.outcome != expected.outcome || actual.value != expected.value) {
            std::fprintf(stderr, "text \"%s\": expected outcome %d value %d, got %d value %d\n",
                         ascii->c_str(), int(expected.outcome), expected.value, int(actual.outcome),
                         actual.value);
        }
        FUZZ_CHECK(actual.outcome == expected.outcome);
        FUZZ_CHECK(actual.value == expected.value);
    } else {
        // Only ASCII characters make up an accepted number.
        FUZZ_CHECK(actual.outcome != Outcome::Value);
    }

    if (actual.outcome == Outcome::Value) {
        checkRoundTrips(actual.value);
    }
    FuzzInput input(data + 1, size - 1);
    checkRoundTrips(input.next<std::int32_t>());
    return 0;
}
