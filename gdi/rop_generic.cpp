#include "rop_kernels.h"

#include <utility>

namespace gdi {

namespace {

// One pixel: d[i] = kOpaque | op(pattern8[phase], s[i], d[i]), reading only the operands the
// operation uses.
template <std::uint8_t Index>
inline void ropPixel(Pixel* d, const Pixel* s, const Pixel* pattern8, std::size_t i,
                     std::size_t phase)
{
    Pixel p = 0;
    Pixel sv = 0;
    Pixel dv = 0;
    if constexpr (ropReadsPattern(Index)) {
        p = pattern8[phase];
    }
    if constexpr (ropReadsSource(Index)) {
        sv = s[i];
    }
    if constexpr (ropReadsDestination(Index)) {
        dv = d[i];
    }
    d[i] = kOpaque | ropCombine<Index>(p, sv, dv);
}

// The portable kernel of operation `Index`: whole blocks of eight pixels, where the pattern
// phase is the same in every block and the compiler vectorises the block, then the rest.
template <std::uint8_t Index>
void ropSpan(Pixel* __restrict d, const Pixel* __restrict s, const Pixel* __restrict pattern8,
             std::size_t n)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        for (std::size_t k = 0; k < 8; ++k) {
            ropPixel<Index>(d, s, pattern8, i + k, k);
        }
    }
    for (; i < n; ++i) {
        ropPixel<Index>(d, s, pattern8, i, i & 7);
    }
}

void noFence() {}

void gatherRow(Pixel* out, const Pixel* line, const std::int32_t* columns, std::size_t n)
{
    for (std::size_t k = 0; k < n; ++k) {
        out[k] = line[columns[k]];
    }
}

// The portable build has no streaming stores: its streaming kernels are the ordinary ones.
template <std::size_t... Index, std::size_t... Slot>
constexpr RopKernelTable makeTable(std::index_sequence<Index...>, std::index_sequence<Slot...>)
{
    static_assert(fillsTable(sizeof...(Index), sizeof...(Slot)));
    return {{&ropSpan<std::uint8_t(Index)>...},
            {&ropSpan<kStreamingOps.index[Slot]>...},
            &noFence,
            &gatherRow};
}

constexpr RopKernelTable kTable =
    makeTable(std::make_index_sequence<256>{}, std::make_index_sequence<kStreamingOpCount>{});

} // namespace

const RopKernelTable& genericRopKernels()
{
    return kTable;
}

} // namespace gdi
