// Kernels for processors with AVX-512: vpternlogd evaluates any function of three operands,
// taking the truth table as its immediate, so each operation is one instruction per 16 pixels.
#include "rop_kernels.h"

#include <cstdint>
#include <immintrin.h>
#include <utility>

namespace gdi {

namespace {

enum class Store { Cached, Streaming };

// The pattern vector whose lane k holds pattern8[(phase + k) & 7].
__m512i patternVector(const Pixel* pattern8, std::size_t phase)
{
    // The zero-masking forms throughout, because the plain ones start from an undefined
    // register that GCC 12 warns about.
    const __m512i both = _mm512_maskz_broadcast_i64x4(
        __mmask8(0xFF), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pattern8)));
    const __m512i lanes =
        _mm512_add_epi32(_mm512_set1_epi32(int(phase & 7)),
                         _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    return _mm512_maskz_permutexvar_epi32(__mmask16(0xFFFF),
                                          _mm512_and_si512(lanes, _mm512_set1_epi32(7)), both);
}

// result bit = (index >> (4p + 2s + d)) & 1, which is vpternlogd's own convention with the
// operands in the order P, S, D. Partial blocks are masked and touch no memory outside the
// span. The streaming form writes whole cache lines around the caches: a masked head brings
// `d` to a 64-byte boundary, and the pattern vector turns to the phase the blocks start at.
template <std::uint8_t Index, Store Kind>
void ropSpanAvx512(Pixel* d, const Pixel* s, const Pixel* pattern8, std::size_t n)
{
    constexpr bool readsPattern = ropReadsPattern(Index);
    constexpr bool readsSource = ropReadsSource(Index);
    constexpr bool readsDestination = ropReadsDestination(Index);

    const __m512i opaque = _mm512_set1_epi32(int(kOpaque));
    __m512i p = _mm512_setzero_si512();
    if constexpr (readsPattern) {
        p = patternVector(pattern8, 0);
    }
    const auto compute = [&](std::size_t i, __mmask16 mask) {
        __m512i sv = _mm512_setzero_si512();
        __m512i dv = _mm512_setzero_si512();
        if constexpr (readsSource) {
            sv = _mm512_maskz_loadu_epi32(mask, s + i);
        }
        if constexpr (readsDestination) {
            dv = _mm512_maskz_loadu_epi32(mask, d + i);
        }
        return _mm512_or_si512(_mm512_ternarylogic_epi32(p, sv, dv, Index), opaque);
    };
    const auto maskedBlock = [&](std::size_t i, std::size_t count) {
        const auto mask = __mmask16((1u << count) - 1);
        _mm512_mask_storeu_epi32(d + i, mask, compute(i, mask));
    };

    std::size_t i = 0;
    if constexpr (Kind == Store::Streaming) {
        const std::size_t misalignment = (reinterpret_cast<std::uintptr_t>(d) / sizeof(Pixel)) % 16;
        if (misalignment != 0) {
            i = 16 - misalignment < n ? 16 - misalignment : n;
            maskedBlock(0, i);
            if constexpr (readsPattern) {
                p = patternVector(pattern8, i);
            }
        }
        for (; i + 16 <= n; i += 16) {
            _mm512_stream_si512(reinterpret_cast<__m512i*>(d + i), compute(i, __mmask16(0xFFFF)));
        }
    } else {
        for (; i + 16 <= n; i += 16) {
            _mm512_storeu_si512(d + i, compute(i, __mmask16(0xFFFF)));
        }
    }
    if (i < n) {
        maskedBlock(i, n - i);
    }
}

void streamingFenceAvx512()
{
    _mm_sfence();
}

// Sixteen samples whose columns lie within sixteen neighbouring source pixels, as they do in
// any enlargement, come from one masked load and one permutation; others from a gather. The
// masked load reads no pixel outside the span of the columns.
void gatherRowAvx512(Pixel* out, const Pixel* line, const std::int32_t* columns, std::size_t n)
{
    std::size_t k = 0;
    for (; k + 16 <= n; k += 16) {
        const __m512i index = _mm512_loadu_si512(columns + k);
        const std::int32_t first = columns[k];
        const std::int32_t last = columns[k + 15];
        const std::int32_t low = first < last ? first : last;
        const std::int32_t reach = (first < last ? last : first) - low;
        __m512i samples;
        if (reach < 16) {
            const auto window = __mmask16((2u << reach) - 1);
            samples = _mm512_maskz_permutexvar_epi32(
                __mmask16(0xFFFF), _mm512_sub_epi32(index, _mm512_set1_epi32(low)),
                _mm512_maskz_loadu_epi32(window, line + low));
        } else {
            samples = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), __mmask16(0xFFFF), index,
                                                  line, 4);
        }
        _mm512_storeu_si512(out + k, samples);
    }
    for (; k < n; ++k) {
        out[k] = line[columns[k]];
    }
}

template <std::size_t... Index, std::size_t... Slot>
constexpr RopKernelTable makeTable(std::index_sequence<Index...>, std::index_sequence<Slot...>)
{
    static_assert(fillsTable(sizeof...(Index), sizeof...(Slot)));
    return {{&ropSpanAvx512<std::uint8_t(Index), Store::Cached>...},
            {&ropSpanAvx512<kStreamingOps.index[Slot], Store::Streaming>...},
            &streamingFenceAvx512,
            &gatherRowAvx512};
}

constexpr RopKernelTable kTable =
    makeTable(std::make_index_sequence<256>{}, std::make_index_sequence<kStreamingOpCount>{});

} // namespace

const RopKernelTable& avx512RopKernels()
{
    return kTable;
}

} // namespace gdi
