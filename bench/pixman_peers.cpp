// pixman on the same surfaces: its blit, and nearest-filter scaling, plain and mirrored.

#include "bench_surfaces.h"

#include <benchmark/benchmark.h>

#include <pixman.h>

namespace bench {

namespace {

// The pixman image uses the surface's own pixels without copying them, in the x8r8g8b8 format,
// whose top byte pixman ignores. The caller releases the image with pixman_image_unref.
pixman_image_t* wrap(gdi::Surface& surface)
{
    return pixman_image_create_bits(PIXMAN_x8r8g8b8, surface.width(), surface.height(),
                                    surface.bits(), int(surface.bytesPerLine()));
}

void bltBenchmark(benchmark::State& state, Size size)
{
    SurfacePair& pair = surfaces(size);
    // Source and destination are the same size, so one stride serves both.
    const int stride = int(pair.source.stride());
    for (auto _ : state) {
        const bool done = pixman_blt(pair.source.bits(), pair.destination.bits(), stride, stride,
                                     32, 32, 0, 0, 0, 0, size.width, size.height);
        benchmark::DoNotOptimize(done);
    }
}

void scaledBenchmark(benchmark::State& state, bool mirrored)
{
    pixman_image_t* source = wrap(surfaces(kStretchSource).source);
    pixman_image_t* destination = wrap(surfaces(kFullHd4k).destination);
    // pixman maps destination coordinates to source coordinates.
    const pixman_fixed_t scaleX =
        pixman_double_to_fixed(double(kStretchSource.width) / kFullHd4k.width);
    const pixman_fixed_t scaleY =
        pixman_double_to_fixed(double(kStretchSource.height) / kFullHd4k.height);
    pixman_transform transform;
    pixman_transform_init_scale(&transform, scaleX, scaleY);
    if (mirrored) {
        // A negative x scale with an offset of 200 maps destination x to 200 - 0.052x, so the
        // right end of the destination, x 3840, reads source column 0.
        transform.matrix[0][0] = -scaleX;
        transform.matrix[0][2] = pixman_int_to_fixed(kStretchSource.width);
    }
    pixman_image_set_transform(source, &transform);
    pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state) {
        // PIXMAN_OP_SRC overwrites the destination, as SRCCOPY does in the engine's StretchBlt
        // benchmark.
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, destination, 0, 0, 0, 0, 0, 0,
                                 kFullHd4k.width, kFullHd4k.height);
    }
    // Only the pixman images are released; the pixels stay with the shared surfaces.
    pixman_image_unref(source);
    pixman_image_unref(destination);
}

} // namespace

void registerPixmanPeers()
{
    for (Size size : {kFullHd4k, kSmall}) {
        benchmark::RegisterBenchmark(("BM_PixmanBlt/" + sizeName(size)).c_str(), bltBenchmark, size)
            ->UseRealTime();
    }
    for (bool mirrored : {false, true}) {
        benchmark::RegisterBenchmark((std::string("BM_PixmanScaled/") +
                                      (mirrored ? "mirrored" : "plain") + "/200x208_to_3840x2160")
                                         .c_str(),
                                     scaledBenchmark, mirrored)
            ->UseRealTime();
    }
}

} // namespace bench
