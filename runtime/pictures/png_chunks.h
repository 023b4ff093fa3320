// A check that every chunk of a PNG lies within its data, before the decoder allocates for it.

#pragma once

#include <QIODevice>

namespace runtime {

// Whether every chunk of the PNG data in `device` lies within the data. The PNG decoder
// allocates what a chunk's header claims before it reads the chunk, so a file of a few bytes
// whose header claims a gigabyte would take a gigabyte. Data that is no PNG, and data that cannot
// be searched (a pipe), pass. The device is left at the position it had.
bool pngChunksFit(QIODevice& device);

} // namespace runtime
