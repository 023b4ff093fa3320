#pragma once

#include "pixel.h"
#include "raster_op.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace gdi {

// The kernel of one raster operation over a span of n pixels:
//   d[i] = kOpaque | op(pattern8[i & 7], s[i], d[i])
// `pattern8` holds the eight pattern pixels of the row, phase-aligned to d[0]. `d` and `s` do
// not overlap. A kernel reads no operand its operation ignores, so `s` and `pattern8` may be
// null for operations that ignore them. Every instruction-set path has the same signature.
using RopKernel = void (*)(Pixel* d, const Pixel* s, const Pixel* pattern8, std::size_t n);

// Whether large copies under an operation go around the caches: those that read the source and
// not the destination write each destination pixel once from the source (bitBlt streams no
// other operation, and stretchBlt streams its finished rows with SRCCOPY, one of these).
constexpr bool ropStreams(std::uint8_t index)
{
    return ropReadsSource(index) && !ropReadsDestination(index);
}

// How many operations stream: the functions of P and S that depend on S.
inline constexpr std::size_t kStreamingOpCount = [] {
    std::size_t count = 0;
    for (unsigned index = 0; index < 256; ++index) {
        count += ropStreams(std::uint8_t(index)) ? 1 : 0;
    }
    return count;
}();

// The operations that stream, in ascending order.
struct StreamingOps {
    std::uint8_t index[kStreamingOpCount];
};
inline constexpr StreamingOps kStreamingOps = [] {
    StreamingOps ops{};
    std::size_t count = 0;
    for (unsigned index = 0; index < 256; ++index) {
        if (ropStreams(std::uint8_t(index))) {
            ops.index[count++] = std::uint8_t(index);
        }
    }
    return ops;
}();

// The position of operation `index` in kStreamingOps, or kStreamingOpCount when it does not
// stream.
constexpr std::size_t streamingSlot(std::uint8_t index)
{
    std::size_t slot = 0;
    while (slot < kStreamingOpCount && kStreamingOps.index[slot] != index) {
        ++slot;
    }
    return slot;
}

// What one instruction-set path provides: the 256 kernels, indexed by operation; the kernels of
// the operations that stream, indexed like kStreamingOps, with stores that go around the caches
// for rows written once and not read again soon, and the fence that must follow their last use
// before anyone else reads the pixels (a path without such stores repeats its ordinary kernels
// there); and the gathering of a row's samples for stretched copies. Plain arrays and pointers,
// so that files compiled for an instruction set build their table without calling any shared
// inline function.
struct RopKernelTable {
    RopKernel kernels[256];
    RopKernel streamingKernels[kStreamingOpCount];
    void (*streamingFence)();
    // out[k] = line[columns[k]] for k < n, where `columns` ascends or descends.
    void (*gatherRow)(Pixel* out, const Pixel* line, const std::int32_t* columns, std::size_t n);
};

// Whether initialisers of `kernels` and `streaming` kernels fill every entry of a table: an
// aggregate initialiser with fewer compiles and leaves the rest null. Each path checks its packs
// with this at compile time. (A check of the finished table for null entries is no constant
// expression for GCC where null-pointer checks are kept, as under UBSan.)
constexpr bool fillsTable(std::size_t kernels, std::size_t streaming)
{
    return kernels == std::extent_v<decltype(RopKernelTable::kernels)> &&
           streaming == std::extent_v<decltype(RopKernelTable::streamingKernels)>;
}

// The tables of each path; callers check the processor first (rop_dispatch.h does). The AVX
// tables are defined only in builds that compile their files.
const RopKernelTable& genericRopKernels();
const RopKernelTable& avx2RopKernels();
const RopKernelTable& avx512RopKernels();

// Internal linkage on purpose: these templates are instantiated both in the baseline build and
// in files compiled for AVX2, and the linker must never pick the AVX2 copy of one of them for
// the baseline kernels.
namespace {

// A function of two operands on whole words: result bit = (table >> (2a + b)) & 1. `V` is any
// type with the bitwise operators: a pixel or a vector of pixels.
template <std::uint8_t Table, class V> inline V ropCombine2(V a, V b)
{
    static_assert(Table < 16);
    if constexpr (Table == 0x0) {
        return V{};
    } else if constexpr (Table == 0x1) {
        return ~(a | b);
    } else if constexpr (Table == 0x2) {
        return ~a & b;
    } else if constexpr (Table == 0x3) {
        return ~a;
    } else if constexpr (Table == 0x4) {
        return a & ~b;
    } else if constexpr (Table == 0x5) {
        return ~b;
    } else if constexpr (Table == 0x6) {
        return a ^ b;
    } else if constexpr (Table == 0x7) {
        return ~(a & b);
    } else if constexpr (Table == 0x8) {
        return a & b;
    } else if constexpr (Table == 0x9) {
        return ~(a ^ b);
    } else if constexpr (Table == 0xA) {
        return b;
    } else if constexpr (Table == 0xB) {
        return ~a | b;
    } else if constexpr (Table == 0xC) {
        return a;
    } else if constexpr (Table == 0xD) {
        return a | ~b;
    } else if constexpr (Table == 0xE) {
        return a | b;
    } else {
        return ~V{};
    }
}

// result bit = (index >> (4p + 2s + d)) & 1
// Split on P into the two functions of S and D that the low and high nibble describe, then pick
// per bit, with the cheaper forms where one half is constant or the complement of the other.
// The compiler simplifies the result further; a minimal circuit per operation measured no
// faster.
template <std::uint8_t Index, class V> inline V ropCombine(V p, V s, V d)
{
    constexpr std::uint8_t low = Index & 0x0F; // P = 0
    constexpr std::uint8_t high = Index >> 4;  // P = 1
    if constexpr (low == high) {
        return ropCombine2<low>(s, d);
    } else if constexpr (low == (high ^ 0x0F)) {
        return ropCombine2<low>(s, d) ^ p;
    } else if constexpr (low == 0x0) {
        return ropCombine2<high>(s, d) & p;
    } else if constexpr (low == 0xF) {
        return ropCombine2<high>(s, d) | ~p;
    } else if constexpr (high == 0x0) {
        return ropCombine2<low>(s, d) & ~p;
    } else if constexpr (high == 0xF) {
        return ropCombine2<low>(s, d) | p;
    } else {
        const V whenClear = ropCombine2<low>(s, d);
        const V whenSet = ropCombine2<high>(s, d);
        return whenClear ^ ((whenClear ^ whenSet) & p);
    }
}
} // namespace

} // namespace gdi
