// A check that a BMP file holds all the pixel data its header promises.

#pragma once

#include <QIODevice>

namespace runtime {

// Whether the BMP data in `device` holds all the rows of pixels its header describes. The BMP
// decoder reads a file that ends early as far as it goes, fills in the rest and reports success.
// Uncompressed pictures are measured from their size and depth, run-length ones from the size
// their header records. Data that is no BMP, whose header the decoder would refuse anyway, or
// that cannot be searched (a pipe), passes. The device is left at the position it had.
bool bmpDataComplete(QIODevice& device);

} // namespace runtime
