// The engine's benchmarks. The memcpy of a whole surface is the bound: an operation done in
// place reads S and D and writes D, the same memory traffic as a copy.

#include "bench_surfaces.h"

#include <gdi/blit.h>
#include <gdi/raster_op.h>
#include <gdi/rop_dispatch.h>
#include <gdi/rop_formula.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace bench {

namespace {

// The hatch the program's destination box uses, so that the pattern is not a constant.
const gdi::Brush kBrush{gdi::FillStyle::UpwardDiagonal, gdi::rgb(0, 0, 255),
                        gdi::rgb(240, 240, 240)};

// The copy covers bytesPerLine times height, row padding included, and SetBytesProcessed turns the
// time into a rate. At 3840x2160 with 4-byte pixels and no padding, that is 33,177,600 bytes an
// iteration.
void memcpyBenchmark(benchmark::State& state, Size size)
{
    SurfacePair& pair = surfaces(size);
    const std::size_t bytes = pair.source.bytesPerLine() * std::size_t(size.height);
    for (auto _ : state) {
        std::memcpy(pair.destination.bits(), pair.source.bits(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

void bitBltBenchmark(benchmark::State& state, Size size, std::uint8_t index)
{
    SurfacePair& pair = surfaces(size);
    // The operation index sits in bits 16 to 23 of the code: index 0xCC gives 0x00CC0000.
    const std::uint32_t code = std::uint32_t(index) << 16;
    for (auto _ : state) {
        // The destination is changed in place and shared with every other benchmark of the same
        // size, so each call starts from what the previous one left.
        const bool done = bool(gdi::bitBlt(pair.destination, kBrush, 0, 0, size.width, size.height,
                                           &pair.source, 0, 0, code));
        benchmark::DoNotOptimize(done);
    }
}

void stretchBltBenchmark(benchmark::State& state, bool mirrored)
{
    const gdi::Surface& source = surfaces(kStretchSource).source;
    gdi::Surface& destination = surfaces(kFullHd4k).destination;
    // Mirrored, the destination starts at x 3840 with width -3840, so the 200x208 source is spread
    // right to left over the whole 3840x2160 destination.
    const double x = mirrored ? kFullHd4k.width : 0;
    const double w = mirrored ? -kFullHd4k.width : kFullHd4k.width;
    for (auto _ : state) {
        const bool done =
            bool(gdi::stretchBlt(destination, kBrush, x, 0, w, kFullHd4k.height, &source, 0, 0,
                                 kStretchSource.width, kStretchSource.height, gdi::rop::SRCCOPY));
        benchmark::DoNotOptimize(done);
    }
}

// The formulas of all 256 operations, as the raster operation window computes them once, when
// it is first shown.
void ropFormulasBenchmark(benchmark::State& state)
{
    for (auto _ : state) {
        std::array<std::string, 256> formulas = gdi::computeRopFormulas();
        benchmark::DoNotOptimize(formulas);
    }
}

// Three chars hold two digits and the terminator, enough for 0 to 255: 204 gives "CC".
std::string hex2(unsigned value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

void registerEngineBenchmarks()
{
    for (Size size : {kFullHd4k, kSmall}) {
        benchmark::RegisterBenchmark(("BM_Memcpy/" + sizeName(size)).c_str(), memcpyBenchmark, size)
            ->UseRealTime();
    }
    // 256 indices times two sizes give 512 benchmarks, with names such as BM_BitBlt/CC/3840x2160.
    for (unsigned index = 0; index < 256; ++index) {
        for (Size size : {kFullHd4k, kSmall}) {
            benchmark::RegisterBenchmark(
                ("BM_BitBlt/" + hex2(index) + "/" + sizeName(size)).c_str(), bitBltBenchmark, size,
                std::uint8_t(index))
                ->UseRealTime();
        }
    }
    benchmark::RegisterBenchmark("BM_RopFormulas", ropFormulasBenchmark)->UseRealTime();
    for (bool mirrored : {false, true}) {
        benchmark::RegisterBenchmark((std::string("BM_StretchBlt/") +
                                      (mirrored ? "mirrored" : "plain") + "/200x208_to_3840x2160")
                                         .c_str(),
                                     stretchBltBenchmark, mirrored)
            ->UseRealTime();
    }
}

} // namespace

} // namespace bench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Any argument Google Benchmark did not take ends the program with status 1 before anything
    // runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // The report's context names the SIMD path in use, so timings can be told apart by code path.
    benchmark::AddCustomContext("simd_path", gdi::simdPathName(gdi::activeSimdPath()));
    bench::registerEngineBenchmarks();
#ifdef ROPDEMO_BENCH_QT
    bench::registerQtPeers();
#endif
#ifdef ROPDEMO_BENCH_PIXMAN
    bench::registerPixmanPeers();
#endif
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
