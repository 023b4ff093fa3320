// Kernels for processors with AVX2: eight pixels per vector, so the eight pattern pixels of a
// row fill exactly one vector and keep their phase in every block of the span.
#include "rop_kernels.h"

#include <cstdint>
#include <immintrin.h>
#include <iterator>
#include <utility>

namespace gdi {

namespace {

// result bit = (index >> (4p + 2s + d)) & 1, on eight pixels at a time; the last partial vector
// goes through masked loads and stores, which touch no memory past the span.
template <std::uint8_t Index>
void ropSpanAvx2(Pixel* d, const Pixel* s, const Pixel* pattern8, std::size_t n)
{
    constexpr bool readsPattern = ropReadsPattern(Index);
    constexpr bool readsSource = ropReadsSource(Index);
    constexpr bool readsDestination = ropReadsDestination(Index);

    const __m256i opaque = _mm256_set1_epi32(int(kOpaque));
    __m256i p = _mm256_setzero_si256();
    if constexpr (readsPattern) {
        p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pattern8));
    }
    const auto compute = [&](__m256i sv, __m256i dv) {
        return _mm256_or_si256(opaque, ropCombine<Index>(p, sv, dv));
    };

    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i sv = _mm256_setzero_si256();
        __m256i dv = _mm256_setzero_si256();
        if constexpr (readsSource) {
            sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        }
        if constexpr (readsDestination) {
            dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), compute(sv, dv));
    }
    if (i < n) {
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(int(n - i)), lanes);
        __m256i sv = _mm256_setzero_si256();
        __m256i dv = _mm256_setzero_si256();
        if constexpr (readsSource) {
            sv = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + i), mask);
        }
        if constexpr (readsDestination) {
            dv = _mm256_maskload_epi32(reinterpret_cast<const int*>(d + i), mask);
        }
        _mm256_maskstore_epi32(reinterpret_cast<int*>(d + i), mask, compute(sv, dv));
    }
}

// Ordinary stores up to the first 32-byte boundary of `d`, streaming stores from there, and
// ordinary ones for the rest.
void streamingCopyAvx2(Pixel* d, const Pixel* s, std::size_t n)
{
    std::size_t i = 0;
    for (; i < n && reinterpret_cast<std::uintptr_t>(d + i) % 32 != 0; ++i) {
        d[i] = s[i];
    }
    for (; i + 8 <= n; i += 8) {
        _mm256_stream_si256(reinterpret_cast<__m256i*>(d + i),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)));
    }
    for (; i < n; ++i) {
        d[i] = s[i];
    }
}

void streamingFenceAvx2()
{
    _mm_sfence();
}

template <std::size_t... Index> constexpr RopKernelTable makeTable(std::index_sequence<Index...>)
{
    return {{&ropSpanAvx2<std::uint8_t(Index)>...}, &streamingCopyAvx2, &streamingFenceAvx2};
}

constexpr RopKernelTable kTable = makeTable(std::make_index_sequence<256>{});
static_assert(std::size(kTable.kernels) == 256);

} // namespace

const RopKernelTable& avx2RopKernels()
{
    return kTable;
}

} // namespace gdi
