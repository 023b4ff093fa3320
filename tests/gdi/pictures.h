#pragma once

// Small pictures written as text, one character per pixel, so that a test shows the picture it
// expects beside the call that makes it. '.' is black, '#' is white, and every other character
// is a grey of its own code; a pixel of any other colour reads back as '?'.

#include <gdi/surface.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace pictures {

inline gdi::Pixel colour(char c)
{
    switch (c) {
    case '.':
        return 0xFF000000u;
    case '#':
        return 0xFFFFFFFFu;
    default:
        return gdi::rgb(std::uint8_t(c), std::uint8_t(c), std::uint8_t(c));
    }
}

inline char name(gdi::Pixel pixel)
{
    for (int c = 0x21; c < 0x7F; ++c) {
        if (colour(char(c)) == pixel) {
            return char(c);
        }
    }
    return '?';
}

using Rows = std::vector<std::string>;

inline gdi::Surface surface(const Rows& rows)
{
    gdi::Surface result(rows.empty() ? 0 : int(rows.front().size()), int(rows.size()));
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            result.setPixel(x, y, colour(rows[std::size_t(y)][std::size_t(x)]));
        }
    }
    return result;
}

inline Rows rows(const gdi::Surface& surface)
{
    Rows result;
    for (int y = 0; y < surface.height(); ++y) {
        std::string row;
        for (int x = 0; x < surface.width(); ++x) {
            row += name(surface.pixel(x, y));
        }
        result.push_back(row);
    }
    return result;
}

} // namespace pictures
