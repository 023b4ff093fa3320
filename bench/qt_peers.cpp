// Qt's raster paint engine on the same surfaces: the raster-operation composition modes with
// drawImage, a plain source copy, and unsmoothed scaled drawing, plain and mirrored.

#include "bench_surfaces.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <cstdio>
#include <utility>

namespace bench {

namespace {

// Views the surface's own pixels as a 32-bit image whose alpha byte is ignored, using its width,
// height and row stride. The pixels are not copied, so the surface must outlive the image, and
// drawing into the image writes to the surface.
QImage wrap(gdi::Surface& surface)
{
    return QImage(reinterpret_cast<uchar*>(surface.bits()), surface.width(), surface.height(),
                  qsizetype(surface.bytesPerLine()), QImage::Format_RGB32);
}

// Qt's raster operations with the operation index each one computes.
const std::pair<QPainter::CompositionMode, unsigned> kRasterOps[] = {
    {QPainter::RasterOp_SourceOrDestination, 0xEE},
    {QPainter::RasterOp_SourceAndDestination, 0x88},
    {QPainter::RasterOp_SourceXorDestination, 0x66},
    {QPainter::RasterOp_NotSourceAndNotDestination, 0x11},
    {QPainter::RasterOp_NotSourceOrNotDestination, 0x77},
    {QPainter::RasterOp_NotSourceXorDestination, 0x99},
    {QPainter::RasterOp_NotSource, 0x33},
    {QPainter::RasterOp_NotSourceAndDestination, 0x22},
    {QPainter::RasterOp_SourceAndNotDestination, 0x44},
    {QPainter::RasterOp_NotSourceOrDestination, 0xBB},
    {QPainter::RasterOp_SourceOrNotDestination, 0xDD},
    {QPainter::RasterOp_ClearDestination, 0x00},
    {QPainter::RasterOp_SetDestination, 0xFF},
    {QPainter::RasterOp_NotDestination, 0x55},
};

// The painter and the mode are set once, outside the timed loop, so each iteration times one
// drawImage of the whole source at the origin. The destination keeps every result, so a mode that
// reads it sees the previous iteration's output.
void compositionBenchmark(benchmark::State& state, Size size, QPainter::CompositionMode mode)
{
    SurfacePair& pair = surfaces(size);
    QImage destination = wrap(pair.destination);
    const QImage source = wrap(pair.source);
    QPainter painter(&destination);
    painter.setCompositionMode(mode);
    for (auto _ : state) {
        painter.drawImage(0, 0, source);
    }
}

void scaledBenchmark(benchmark::State& state, bool mirrored)
{
    QImage destination = wrap(surfaces(kFullHd4k).destination);
    const QImage source = wrap(surfaces(kStretchSource).source);
    QPainter painter(&destination);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Without smoothing, the stretched source is sampled nearest-neighbour rather than filtered.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (mirrored) {
        // The transform sends x to width minus x. The target's left edge at x = 0 lands at the
        // right edge, and the right edge lands at 0, so it covers the same area mirrored left to
        // right.
        painter.setTransform(QTransform(-1, 0, 0, 1, kFullHd4k.width, 0));
    }
    const QRect target(0, 0, kFullHd4k.width, kFullHd4k.height);
    for (auto _ : state) {
        painter.drawImage(target, source);
    }
}

} // namespace

void registerQtPeers()
{
    // Each size gets fourteen raster-operation benchmarks and one source copy; the two scaled ones
    // follow, for 32 in all.
    for (Size size : {kFullHd4k, kSmall}) {
        for (const auto& [mode, index] : kRasterOps) {
            char name[64];
            // Prints the table's operation index as two uppercase hex digits, so 0x00 gives 00.
            std::snprintf(name, sizeof name, "BM_QtRasterOp/%02X/%s", index,
                          sizeName(size).c_str());
            benchmark::RegisterBenchmark(name, compositionBenchmark, size, mode)->UseRealTime();
        }
        benchmark::RegisterBenchmark(("BM_QtSourceCopy/" + sizeName(size)).c_str(),
                                     compositionBenchmark, size, QPainter::CompositionMode_Source)
            ->UseRealTime();
    }
    for (bool mirrored : {false, true}) {
        benchmark::RegisterBenchmark((std::string("BM_QtScaled/") +
                                      (mirrored ? "mirrored" : "plain") + "/200x208_to_3840x2160")
                                         .c_str(),
                                     scaledBenchmark, mirrored)
            ->UseRealTime();
    }
}

} // namespace bench
