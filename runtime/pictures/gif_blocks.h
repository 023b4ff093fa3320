// A check that the first picture of GIF data ends within the data.

#pragma once

#include <QIODevice>

namespace runtime {

// Whether the blocks of GIF data in `device` hold its first picture whole, up to the end of its
// pixel data. The GIF decoder shows a file that ends inside the pixel data as far as it goes and
// reports success. Data that is no GIF, and data that cannot be searched (a pipe), pass; so does
// a GIF without a picture, which the decoder refuses itself. The device is left at the position
// it had.
bool gifPictureComplete(QIODevice& device);

} // namespace runtime
