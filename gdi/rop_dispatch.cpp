/*
 * Picks the raster operation kernel table the engine runs. It asks the processor once which
 * compiled AVX paths it can run, lets ROPDEMO_SIMD lower that choice, and caches both answers in
 * function-local statics. ropKernels maps any requested path to a compiled table, using the best
 * supported path when the requested one is beyond it.
 */
#include "rop_dispatch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace gdi {

// The build defines ROPDEMO_HAVE_AVX2 and ROPDEMO_HAVE_AVX512 for the x86-64 paths it compiled;
// the dispatcher neither asks the processor about nor refers to any other.
#if (defined(ROPDEMO_HAVE_AVX2) || defined(ROPDEMO_HAVE_AVX512)) && !defined(__x86_64__)
#error "the AVX kernels are built for x86-64 only"
#endif

namespace {

SimdPath detectBestPath()
{
#if defined(ROPDEMO_HAVE_AVX2) || defined(ROPDEMO_HAVE_AVX512)
    // Fills the processor feature data that the __builtin_cpu_supports checks below read.
    __builtin_cpu_init();
#endif
#if defined(ROPDEMO_HAVE_AVX512)
    // The checks include the operating system's support for the wider registers.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx512bw")) {
        return SimdPath::Avx512;
    }
#endif
#if defined(ROPDEMO_HAVE_AVX2)
    if (__builtin_cpu_supports("avx2")) {
        return SimdPath::Avx2;
    }
#endif
    return SimdPath::Generic;
}

} // namespace

SimdPath chooseSimdPath(const char* forced, SimdPath best)
{
    if (!forced) {
        return best;
    }
    for (SimdPath path : {SimdPath::Generic, SimdPath::Avx2, SimdPath::Avx512}) {
        if (std::strcmp(forced, simdPathName(path)) == 0) {
            // Relies on enumerator order: forcing avx512 where the best path is Avx2 gives
            // min(Avx512, Avx2) = Avx2, so a forced path never exceeds what the processor runs.
            return std::min(path, best);
        }
    }
    return best;
}

bool isSimdPathSupported(SimdPath path)
{
    // Generic is the lowest enumerator, so it always passes.
    return path <= bestSimdPath();
}

SimdPath bestSimdPath()
{
    static const SimdPath best = detectBestPath();
    return best;
}

SimdPath activeSimdPath()
{
    static const SimdPath active = chooseSimdPath(std::getenv("ROPDEMO_SIMD"), bestSimdPath());
    return active;
}

const RopKernelTable& ropKernels(SimdPath path)
{
    const SimdPath usable = isSimdPathSupported(path) ? path : bestSimdPath();
    switch (usable) {
    case SimdPath::Avx512:
#if defined(ROPDEMO_HAVE_AVX512)
        return avx512RopKernels();
#endif
        // Reached only when AVX-512 was not compiled in; the case then falls through to the
        // generic table.
        break;
    case SimdPath::Avx2:
#if defined(ROPDEMO_HAVE_AVX2)
        return avx2RopKernels();
#endif
        break;
    case SimdPath::Generic:
        break;
    }
    return genericRopKernels();
}

const RopKernelTable& activeRopKernels()
{
    // Bound on the first call, so ROPDEMO_SIMD is read once and later changes to it have no
    // effect.
    static const RopKernelTable& active = ropKernels(activeSimdPath());
    return active;
}

const char* simdPathName(SimdPath path)
{
    switch (path) {
    case SimdPath::Avx512:
        return "avx512";
    case SimdPath::Avx2:
        return "avx2";
    case SimdPath::Generic:
        // Generic is named "off", the value chooseSimdPath matches to force the generic path.
        break;
    }
    return "off";
}

} // namespace gdi
