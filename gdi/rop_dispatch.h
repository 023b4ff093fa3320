#pragma once

#include "rop_kernels.h"

#include <cstdint>

namespace gdi {

// The instruction-set paths of the raster operation kernels, from the portable floor upwards.
// The AVX paths exist in x86-64 builds whose compiler accepts their instruction sets; any other
// build has the generic path alone, and treats the others as a processor without them.
enum class SimdPath : std::uint8_t {
    Generic,
    Avx2,
    Avx512,
};

// Whether this build has `path` and this processor (and its operating system) can run it.
// Generic always can.
[[nodiscard]] bool isSimdPathSupported(SimdPath path);

// The best path of this build that this processor runs.
[[nodiscard]] SimdPath bestSimdPath();

// The path the engine uses, chosen once at first use: the best the processor has, unless the
// environment variable ROPDEMO_SIMD names another (off, avx2 or avx512). A forced path the
// processor lacks gives the best one it has below it; any other value is ignored.
[[nodiscard]] SimdPath activeSimdPath();

// The choice activeSimdPath makes from the value of ROPDEMO_SIMD (null when it is not set) on a
// processor whose best path is `best`.
[[nodiscard]] SimdPath chooseSimdPath(const char* forced, SimdPath best);

// The 256 kernels of `path`, indexed by operation; for a path the processor lacks, those of the
// best one it has below it. No entry is ever null.
[[nodiscard]] const RopKernelTable& ropKernels(SimdPath path);

// The table of the active path.
[[nodiscard]] const RopKernelTable& activeRopKernels();

// "off", "avx2" or "avx512": the names ROPDEMO_SIMD takes.
[[nodiscard]] const char* simdPathName(SimdPath path);

} // namespace gdi
