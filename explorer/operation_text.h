#pragma once

#include <QString>

#include <cstdint>

namespace explorer {

// How the explorer writes an operation: its index in two hexadecimal digits ("66"), the code a
// person types for it, and what a screen reader says of its cell.

// "66", "0A": row digit, then column digit.
QString indexText(std::uint8_t index);

// The code as a person types it into the raster operation window's box: the published code of a
// named operation ("&H660046" for SRCINVERT, "&H42" for BLACKNESS), else "&H" followed by the
// index and "0000" ("&H010000").
QString typedCode(std::uint8_t index);

// The published name, or empty text.
QString publishedName(std::uint8_t index);

// The shortest formula of the operation ("S ^ D").
QString formula(std::uint8_t index);

// What a reader says of a cell: "66, SRCINVERT, S ^ D"; an operation without a published name
// has its index and formula only.
QString cellName(std::uint8_t index);

} // namespace explorer
