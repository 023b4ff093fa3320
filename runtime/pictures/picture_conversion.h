// Decoding a picture into an engine surface, and turning a decoded image into one.

#pragma once

#include <runtime/pictures/picture.h>

#include <gdi/surface.h>

#include <QImage>
#include <QImageIOHandler>

#include <optional>

namespace runtime {

// Decoding a picture straight into the memory of an engine surface, and turning what the
// decoder wrote there into the engine's pixels without a second copy of the picture.

// Whether a decoder can write `format` into a surface's memory: 32 or 8 bits a pixel.
bool decodesInPlace(QImage::Format format);

// A QImage of `format` (one that decodesInPlace) over the memory of `surface`, rows as far
// apart as the surface's, for a decoder to fill.
QImage imageOver(gdi::Surface& surface, QImage::Format format);

// Turns what a decoder wrote into `decoded`, an image made by imageOver(surface, ...), into
// the surface's own pixels in place: opaque 0xFFRRGGBB, or 0xAARRGGBB where the picture is
// transparent. Returns whether it is.
Picture::Transparency convertInPlace(gdi::Surface& surface, const QImage& decoded);

// Copies `image`, of the surface's size and any format, into `surface` a band of rows at a
// time, so the scratch space stays small. Nothing when memory for a band runs out.
std::optional<Picture::Transparency> convertInto(gdi::Surface& surface, const QImage& image);

// Turns the picture in `surface` as `transformation` says (the orientation a photo records):
// mirrored, flipped, then a quarter turn clockwise. Mirroring and flipping work in place; a
// quarter turn needs a second surface, and returns false, the surface unchanged, when memory
// for it runs out.
bool transform(gdi::Surface& surface, QImageIOHandler::Transformations transformation);

} // namespace runtime
