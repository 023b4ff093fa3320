#pragma once

#include <cstdint>

namespace gdi {

// A ternary raster operation code. The operation is bits 16..23, the truth table over the
// operand bit patterns P = 0xF0, S = 0xCC, D = 0xAA; the other bits are ignored:
//   result bit = (index >> (4p + 2s + d)) & 1
constexpr std::uint8_t ropIndex(std::uint32_t code)
{
    return std::uint8_t((code >> 16) & 0xFF);
}

// Whether an operation's result depends on an operand at all. Kernels never read an operand
// that the operation ignores.
constexpr bool ropReadsPattern(std::uint8_t index)
{
    return ((index >> 4) ^ index) & 0x0F;
}
constexpr bool ropReadsSource(std::uint8_t index)
{
    return ((index >> 2) ^ index) & 0x33;
}
constexpr bool ropReadsDestination(std::uint8_t index)
{
    return ((index >> 1) ^ index) & 0x55;
}

// The published codes of the named operations.
namespace rop {
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;
inline constexpr std::uint32_t SRCPAINT = 0x00EE0086;
inline constexpr std::uint32_t SRCAND = 0x008800C6;
inline constexpr std::uint32_t SRCINVERT = 0x00660046;
inline constexpr std::uint32_t SRCERASE = 0x00440328;
inline constexpr std::uint32_t NOTSRCCOPY = 0x00330008;
inline constexpr std::uint32_t NOTSRCERASE = 0x001100A6;
inline constexpr std::uint32_t MERGECOPY = 0x00C000CA;
inline constexpr std::uint32_t MERGEPAINT = 0x00BB0226;
inline constexpr std::uint32_t PATCOPY = 0x00F00021;
inline constexpr std::uint32_t PATPAINT = 0x00FB0A09;
inline constexpr std::uint32_t PATINVERT = 0x005A0049;
inline constexpr std::uint32_t DSTINVERT = 0x00550009;
inline constexpr std::uint32_t BLACKNESS = 0x00000042;
inline constexpr std::uint32_t WHITENESS = 0x00FF0062;
} // namespace rop

// A named operation: its published name and code.
struct NamedRop {
    const char* name;
    std::uint32_t code;
};

// The published names, one per named operation; the codes are those of namespace rop.
inline constexpr NamedRop kNamedRops[] = {
    {"BLACKNESS", rop::BLACKNESS},   {"NOTSRCERASE", rop::NOTSRCERASE},
    {"NOTSRCCOPY", rop::NOTSRCCOPY}, {"SRCERASE", rop::SRCERASE},
    {"DSTINVERT", rop::DSTINVERT},   {"PATINVERT", rop::PATINVERT},
    {"SRCINVERT", rop::SRCINVERT},   {"SRCAND", rop::SRCAND},
    {"MERGEPAINT", rop::MERGEPAINT}, {"MERGECOPY", rop::MERGECOPY},
    {"SRCCOPY", rop::SRCCOPY},       {"SRCPAINT", rop::SRCPAINT},
    {"PATCOPY", rop::PATCOPY},       {"PATPAINT", rop::PATPAINT},
    {"WHITENESS", rop::WHITENESS},
};

// The named operation with this index, or null when the operation has no published name.
constexpr const NamedRop* namedRop(std::uint8_t index)
{
    for (const NamedRop& named : kNamedRops) {
        if (ropIndex(named.code) == index) {
            return &named;
        }
    }
    return nullptr;
}

} // namespace gdi
