#include <gdi/raster_op.h>
#include <gdi/rop_dispatch.h>
#include <support/raster_oracle.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

using gdi::Pixel;
using gdi::RopKernel;
using gdi::SimdPath;

namespace {

std::vector<SimdPath> supportedPaths()
{
    std::vector<SimdPath> paths;
    for (SimdPath path : {SimdPath::Generic, SimdPath::Avx2, SimdPath::Avx512}) {
        if (gdi::isSimdPathSupported(path)) {
            paths.push_back(path);
        }
    }
    return paths;
}

// A row buffer with guard words on both sides of the span, and a start that may sit off the
// vector alignment. A kernel that writes one pixel too many changes a guard.
class GuardedRow {
public:
    static constexpr std::size_t kGuard = 16;
    static constexpr Pixel kCanary = 0x5A5A5A5Au;

    GuardedRow(const std::vector<Pixel>& span, std::size_t offset)
        : m_offset(kGuard + offset), m_size(span.size())
    {
        m_words.fill(kCanary);
        std::memcpy(data(), span.data(), span.size() * sizeof(Pixel));
    }

    Pixel* data() { return m_words.data() + m_offset; }
    std::vector<Pixel> span() const
    {
        return {m_words.begin() + std::ptrdiff_t(m_offset),
                m_words.begin() + std::ptrdiff_t(m_offset + m_size)};
    }
    bool guardsIntact() const
    {
        for (std::size_t i = 0; i < m_words.size(); ++i) {
            if ((i < m_offset || i >= m_offset + m_size) && m_words[i] != kCanary) {
                return false;
            }
        }
        return true;
    }

private:
    alignas(64) std::array<Pixel, 128> m_words;
    std::size_t m_offset;
    std::size_t m_size;
};

class RopKernelTest : public testing::TestWithParam<int> {};

TEST_P(RopKernelTest, OperandUseMatchesTruthTable)
{
    const auto index = std::uint8_t(GetParam());
    EXPECT_EQ(gdi::ropReadsPattern(index), oracle::reads(index, oracle::Operand::Pattern));
    EXPECT_EQ(gdi::ropReadsSource(index), oracle::reads(index, oracle::Operand::Source));
    EXPECT_EQ(gdi::ropReadsDestination(index), oracle::reads(index, oracle::Operand::Destination));
}

// Every length from 1 to 64 and several misaligned starts: the generic kernel against the
// oracle, every faster path the build and the processor have, with ordinary stores and, for the
// operations that stream, with streaming stores, against the generic kernel. Operands the
// operation ignores are passed as null, so a kernel that reads one crashes.
TEST_P(RopKernelTest, EveryPathMatchesOracle)
{
    const auto index = std::uint8_t(GetParam());
    std::mt19937 random(index);
    const std::vector<SimdPath> paths = supportedPaths();

    for (std::size_t length = 1; length <= 64; ++length) {
        for (std::size_t offset : {0, 1, 5}) {
            std::vector<Pixel> source(length);
            std::vector<Pixel> destination(length);
            std::array<Pixel, 8> pattern;
            for (Pixel& p : source) {
                p = random();
            }
            for (Pixel& p : destination) {
                p = random();
            }
            for (Pixel& p : pattern) {
                p = random();
            }
            const Pixel* s = gdi::ropReadsSource(index) ? source.data() : nullptr;
            const Pixel* p = gdi::ropReadsPattern(index) ? pattern.data() : nullptr;

            std::vector<Pixel> expected(length);
            for (std::size_t i = 0; i < length; ++i) {
                expected[i] = oracle::combine(index, pattern[i & 7], source[i], destination[i]);
            }

            std::vector<Pixel> generic;
            for (SimdPath path : paths) {
                const gdi::RopKernelTable& table = gdi::ropKernels(path);
                for (bool streaming : {false, true}) {
                    if (streaming && !gdi::ropStreams(index)) {
                        continue;
                    }
                    SCOPED_TRACE(testing::Message()
                                 << "path " << gdi::simdPathName(path)
                                 << (streaming ? " streaming" : "") << ", length " << length
                                 << ", offset " << offset);
                    GuardedRow row(destination, offset);
                    const RopKernel kernel = streaming
                                                 ? table.streamingKernels[gdi::streamingSlot(index)]
                                                 : table.kernels[index];
                    kernel(row.data(), s, p, length);
                    table.streamingFence();
                    ASSERT_TRUE(row.guardsIntact());
                    if (path == SimdPath::Generic && !streaming) {
                        generic = row.span();
                        ASSERT_EQ(generic, expected);
                    } else {
                        ASSERT_EQ(row.span(), generic);
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllOps, RopKernelTest, testing::Range(0, 256),
                         [](const testing::TestParamInfo<int>& info) {
                             char name[8];
                             std::snprintf(name, sizeof name, "0x%02X", info.param);
                             return std::string(name);
                         });

// Sample gathering for stretched rows: column tables that rise or fall in steps of 0 to 3 (the
// shapes of enlargements and reductions) on every path, against a plain lookup. The source line
// ends at the last column used, so a read past it lands outside the allocation.
TEST(GatherRow, EveryPathMatchesLookup)
{
    std::mt19937 random(5);
    for (std::size_t length = 1; length <= 64; ++length) {
        for (int maxStep : {1, 2, 3}) {
            for (bool descending : {false, true}) {
                std::vector<std::int32_t> steps(length);
                std::int32_t span = 0;
                for (std::size_t k = 1; k < length; ++k) {
                    steps[k] = std::int32_t(random() % unsigned(maxStep + 1));
                    span += steps[k];
                }
                std::vector<std::int32_t> columns(length);
                std::int32_t column = descending ? span : 0;
                for (std::size_t k = 0; k < length; ++k) {
                    column += descending ? -steps[k] : steps[k];
                    columns[k] = column;
                }
                std::vector<Pixel> line(std::size_t(span) + 1);
                for (Pixel& p : line) {
                    p = random();
                }
                std::vector<Pixel> expected(length);
                for (std::size_t k = 0; k < length; ++k) {
                    expected[k] = line[std::size_t(columns[k])];
                }
                for (SimdPath path : supportedPaths()) {
                    std::vector<Pixel> out(length);
                    gdi::ropKernels(path).gatherRow(out.data(), line.data(), columns.data(),
                                                    length);
                    ASSERT_EQ(out, expected)
                        << gdi::simdPathName(path) << ", length " << length << ", step up to "
                        << maxStep << (descending ? ", descending" : "");
                }
            }
        }
    }
}

TEST(SimdDispatch, EnvironmentChoosesPathTheProcessorHas)
{
    struct Case {
        const char* forced;
        SimdPath best;
        SimdPath expected;
    };
    const Case cases[] = {
        {nullptr, SimdPath::Avx512, SimdPath::Avx512},
        {nullptr, SimdPath::Generic, SimdPath::Generic},
        {"off", SimdPath::Avx512, SimdPath::Generic},
        {"avx2", SimdPath::Avx512, SimdPath::Avx2},
        {"avx512", SimdPath::Avx512, SimdPath::Avx512},
        // Forcing a path the processor lacks gives the best one it has.
        {"avx512", SimdPath::Avx2, SimdPath::Avx2},
        {"avx2", SimdPath::Generic, SimdPath::Generic},
        // Values that name no path are ignored.
        {"", SimdPath::Avx2, SimdPath::Avx2},
        {"AVX2", SimdPath::Avx512, SimdPath::Avx512},
        {"sse", SimdPath::Avx512, SimdPath::Avx512},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gdi::chooseSimdPath(c.forced, c.best), c.expected)
            << "ROPDEMO_SIMD=" << (c.forced ? c.forced : "(unset)");
    }
}

} // namespace
