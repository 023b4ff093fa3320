#include "rop_dispatch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace gdi {

namespace {

SimdPath detectBestPath()
{
    __builtin_cpu_init();
    // The checks include the operating system's support for the wider registers.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx512bw")) {
        return SimdPath::Avx512;
    }
    if (__builtin_cpu_supports("avx2")) {
        return SimdPath::Avx2;
    }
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
            return std::min(path, best);
        }
    }
    return best;
}

bool isSimdPathSupported(SimdPath path)
{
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
        return avx512RopKernels();
    case SimdPath::Avx2:
        return avx2RopKernels();
    case SimdPath::Generic:
        break;
    }
    return genericRopKernels();
}

const RopKernelTable& activeRopKernels()
{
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
        break;
    }
    return "off";
}

} // namespace gdi
