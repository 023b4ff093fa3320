// What a drawing on a picture box did, and what the box shows, in words for a screen reader.

#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

namespace runtime {

// One drawing into a picture box: how it went, the operation, and where, in pixels of the box.
struct Drawing {
    enum class Kind { PixelForPixel, Stretched };
    Kind kind = Kind::PixelForPixel;
    // The raster operation code as given; its operation is bits 16 to 23.
    std::uint32_t opcode = 0;
    // The rectangle drawn, in pixels of the box, before clipping to the box; a negative width or
    // height mirrors.
    QRect area;
    // The inner size of the box.
    QSize box;
};

// A drawing in words, opening with the action that made it (a button's caption; "A copy" when
// empty): "Copy 2 under SRCINVERT, S ^ D, 157 × 165 pixels at the top-left."
QString describeDrawing(const QString& action, const Drawing& drawing);

// What a picture box holds, in words: "Sea shells on sand, 300 × 249 pixels." from what the
// picture is (its name or a description) and its size; "No picture." for none.
QString describePicture(const QString& what, QSize size);

} // namespace runtime
