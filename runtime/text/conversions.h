// Conversions between text and 32-bit integers, and from single precision to integers.

#pragma once

#include <QString>

#include <cstdint>

namespace runtime {

// Text to a 32-bit integer. Accepts white space around the number (any Unicode white space: blanks,
// tabs, line breaks, no-break and thin spaces), then either an optional sign and decimal digits
// with an optional fraction (rounded half to even), or "&H" with hexadecimal digits (either case;
// leading zeros aside, at most 8; taken as 32-bit two's complement: "&HFFFFFFFF" is -1), or "&O"
// with octal digits (at most 32 bits); "&H" and "&O" forms may end in the '&' type suffix. White
// space inside the number is refused. Throws RuntimeError: TypeMismatch for any other text, empty
// text included; Overflow for a value beyond 32 bits. Both carry Cause::UserInput and a message of
// one line: what is wrong with this text, quoted on one line with invisible characters made
// visible (quoted_text.h), then the one rule that applies to it (an empty text, an exponent,
// full-width digits, a bad digit after &H, a value beyond 32 bits, ...). Messages call it "the
// text", or by `name` where the caller gives the word the user knows it by ("the code").
std::int32_t textToLong(const QString& text, const QString& name = QString());

// Every form textToLong accepts, in a few sentences for a tool tip or a help text.
QString numberRules();

// A 32-bit integer as decimal text: no blanks, no leading zeros, '-' for negatives.
QString longToText(std::int32_t value);

// Single precision to a 32-bit integer, rounded to nearest, half to even. Throws RuntimeError
// (Overflow, Cause::Fault) for NaN, infinities and values beyond 32 bits.
std::int32_t singleToLong(float value);

} // namespace runtime
