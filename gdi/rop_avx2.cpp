// Kernels for processors with AVX2: eight pixels per vector, so the eight pattern pixels of a
// row fill exactly one vector.
#include "rop_kernels.h"

#include <cstdint>
#include <immintrin.h>
#include <utility>

namespace gdi {

namespace {

enum class Store { Cached, Streaming };

// The pattern vector whose lane k holds pattern8[(phase + k) & 7].
__m256i patternVector(const Pixel* pattern8, std::size_t phase)
{
    const __m256i pattern = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pattern8));
    const __m256i lanes = _mm256_add_epi32(_mm256_set1_epi32(int(phase & 7)),
                                           _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    return _mm256_permutevar8x32_epi32(pattern, _mm256_and_si256(lanes, _mm256_set1_epi32(7)));
}

// Stores lanes 0 .. count - 1 of `pixels`, count < 8, with ordinary stores of 4, 2 and 1
// pixels: masked stores cost far more on some processors.
void storeFirstLanes(Pixel* d, __m256i pixels, std::size_t count)
{
    __m128i part = _mm256_castsi256_si128(pixels);
    if (count >= 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), part);
        part = _mm256_extracti128_si256(pixels, 1);
        d += 4;
        count -= 4;
    }
    if (count >= 2) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), part);
        part = _mm_srli_si128(part, 8);
        d += 2;
        count -= 2;
    }
    if (count == 1) {
        *d = Pixel(_mm_cvtsi128_si32(part));
    }
}

// result bit = (index >> (4p + 2s + d)) & 1, on eight pixels at a time. A partial vector is
// loaded with masks and stored in pieces, touching no memory outside the span. The streaming
// form writes around the caches: a partial vector brings `d` to a 32-byte boundary, and the
// pattern vector turns to the phase the full vectors start at.
template <std::uint8_t Index, Store Kind>
void ropSpanAvx2(Pixel* d, const Pixel* s, const Pixel* pattern8, std::size_t n)
{
    constexpr bool readsPattern = ropReadsPattern(Index);
    constexpr bool readsSource = ropReadsSource(Index);
    constexpr bool readsDestination = ropReadsDestination(Index);

    const __m256i opaque = _mm256_set1_epi32(int(kOpaque));
    __m256i p = _mm256_setzero_si256();
    if constexpr (readsPattern) {
        p = patternVector(pattern8, 0);
    }
    const auto compute = [&](__m256i sv, __m256i dv) {
        return _mm256_or_si256(opaque, ropCombine<Index>(p, sv, dv));
    };
    const auto fullBlock = [&](std::size_t i) {
        __m256i sv = _mm256_setzero_si256();
        __m256i dv = _mm256_setzero_si256();
        if constexpr (readsSource) {
            sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        }
        if constexpr (readsDestination) {
            dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        }
        return compute(sv, dv);
    };
    const auto partialBlock = [&](std::size_t i, std::size_t count) {
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(int(count)),
                                                _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        __m256i sv = _mm256_setzero_si256();
        __m256i dv = _mm256_setzero_si256();
        if constexpr (readsSource) {
            sv = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + i), mask);
        }
        if constexpr (readsDestination) {
            dv = _mm256_maskload_epi32(reinterpret_cast<const int*>(d + i), mask);
        }
        storeFirstLanes(d + i, compute(sv, dv), count);
    };

    std::size_t i = 0;
    if constexpr (Kind == Store::Streaming) {
        const std::size_t misalignment = (reinterpret_cast<std::uintptr_t>(d) / sizeof(Pixel)) % 8;
        if (misalignment != 0) {
            i = 8 - misalignment < n ? 8 - misalignment : n;
            partialBlock(0, i);
            if constexpr (readsPattern) {
                p = patternVector(pattern8, i);
            }
        }
        for (; i + 8 <= n; i += 8) {
            _mm256_stream_si256(reinterpret_cast<__m256i*>(d + i), fullBlock(i));
        }
    } else {
        for (; i + 8 <= n; i += 8) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), fullBlock(i));
        }
    }
    if (i < n) {
        partialBlock(i, n - i);
    }
}

void streamingFenceAvx2()
{
    _mm_sfence();
}

// Eight samples whose columns lie within eight neighbouring source pixels, as they do in any
// enlargement, come from one masked load and one permutation; others one by one. The masked
// load reads no pixel outside the span of the columns.
void gatherRowAvx2(Pixel* out, const Pixel* line, const std::int32_t* columns, std::size_t n)
{
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        const std::int32_t first = columns[k];
        const std::int32_t last = columns[k + 7];
        const std::int32_t low = first < last ? first : last;
        const std::int32_t reach = (first < last ? last : first) - low;
        if (reach < 8) {
            const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + k));
            const __m256i window =
                _mm256_maskload_epi32(reinterpret_cast<const int*>(line + low),
                                      _mm256_cmpgt_epi32(_mm256_set1_epi32(reach + 1), lanes));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k),
                                _mm256_permutevar8x32_epi32(
                                    window, _mm256_sub_epi32(index, _mm256_set1_epi32(low))));
        } else {
            for (std::size_t j = k; j < k + 8; ++j) {
                out[j] = line[columns[j]];
            }
        }
    }
    for (; k < n; ++k) {
        out[k] = line[columns[k]];
    }
}

template <std::size_t... Index, std::size_t... Slot>
constexpr RopKernelTable makeTable(std::index_sequence<Index...>, std::index_sequence<Slot...>)
{
    static_assert(fillsTable(sizeof...(Index), sizeof...(Slot)));
    return {{&ropSpanAvx2<std::uint8_t(Index), Store::Cached>...},
            {&ropSpanAvx2<kStreamingOps.index[Slot], Store::Streaming>...},
            &streamingFenceAvx2,
            &gatherRowAvx2};
}

constexpr RopKernelTable kTable =
    makeTable(std::make_index_sequence<256>{}, std::make_index_sequence<kStreamingOpCount>{});

} // namespace

const RopKernelTable& avx2RopKernels()
{
    return kTable;
}

} // namespace gdi
