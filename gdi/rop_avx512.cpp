// Kernels for processors with AVX-512: vpternlogd evaluates any function of three operands,
// taking the truth table as its immediate, so each operation is one instruction per 16 pixels.
#include "rop_kernels.h"

#include <cstdint>
#include <immintrin.h>
#include <iterator>
#include <utility>

namespace gdi {

namespace {

// result bit = (index >> (4p + 2s + d)) & 1, which is vpternlogd's own convention with the
// operands in the order P, S, D. The eight pattern pixels fill each half of the vector, so the
// phase holds in every block of 16; the last partial block is masked and touches no memory
// past the span.
template <std::uint8_t Index>
void ropSpanAvx512(Pixel* d, const Pixel* s, const Pixel* pattern8, std::size_t n)
{
    constexpr bool readsPattern = ropReadsPattern(Index);
    constexpr bool readsSource = ropReadsSource(Index);
    constexpr bool readsDestination = ropReadsDestination(Index);

    const __m512i opaque = _mm512_set1_epi32(int(kOpaque));
    __m512i p = _mm512_setzero_si512();
    if constexpr (readsPattern) {
        // The zero-masking form, because the plain broadcast starts from an undefined register
        // that GCC 12 warns about.
        p = _mm512_maskz_broadcast_i64x4(
            __mmask8(0xFF), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pattern8)));
    }

    const auto block = [&](std::size_t i, __mmask16 mask) {
        __m512i sv = _mm512_setzero_si512();
        __m512i dv = _mm512_setzero_si512();
        if constexpr (readsSource) {
            sv = _mm512_maskz_loadu_epi32(mask, s + i);
        }
        if constexpr (readsDestination) {
            dv = _mm512_maskz_loadu_epi32(mask, d + i);
        }
        const __m512i r = _mm512_ternarylogic_epi32(p, sv, dv, Index);
        _mm512_mask_storeu_epi32(d + i, mask, _mm512_or_si512(r, opaque));
    };

    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        block(i, __mmask16(0xFFFF));
    }
    if (i < n) {
        block(i, __mmask16((1u << (n - i)) - 1));
    }
}

// A masked head up to the first 64-byte boundary of `d`, streaming stores of whole cache lines
// from there, and a masked tail.
void streamingCopyAvx512(Pixel* d, const Pixel* s, std::size_t n)
{
    const std::size_t misalignment = (reinterpret_cast<std::uintptr_t>(d) / sizeof(Pixel)) % 16;
    std::size_t i = 0;
    if (misalignment != 0) {
        i = 16 - misalignment < n ? 16 - misalignment : n;
        const auto head = __mmask16((1u << i) - 1);
        _mm512_mask_storeu_epi32(d, head, _mm512_maskz_loadu_epi32(head, s));
    }
    for (; i + 16 <= n; i += 16) {
        _mm512_stream_si512(reinterpret_cast<__m512i*>(d + i), _mm512_loadu_si512(s + i));
    }
    if (i < n) {
        const auto tail = __mmask16((1u << (n - i)) - 1);
        _mm512_mask_storeu_epi32(d + i, tail, _mm512_maskz_loadu_epi32(tail, s + i));
    }
}

void streamingFenceAvx512()
{
    _mm_sfence();
}

template <std::size_t... Index> constexpr RopKernelTable makeTable(std::index_sequence<Index...>)
{
    return {{&ropSpanAvx512<std::uint8_t(Index)>...}, &streamingCopyAvx512, &streamingFenceAvx512};
}

constexpr RopKernelTable kTable = makeTable(std::make_index_sequence<256>{});
static_assert(std::size(kTable.kernels) == 256);

} // namespace

const RopKernelTable& avx512RopKernels()
{
    return kTable;
}

} // namespace gdi
