#include "blit.h"

#include "raster_op.h"
#include "rop_dispatch.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>

namespace gdi {

namespace {

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

// Sums and differences of caller-supplied coordinates saturate instead of overflowing. A
// saturated bound lies far outside every surface, so clipping still gives the right answer.
std::int64_t addSaturated(std::int64_t a, std::int64_t b)
{
    std::int64_t result;
    if (__builtin_add_overflow(a, b, &result)) {
        return b > 0 ? kInt64Max : kInt64Min;
    }
    return result;
}

std::int64_t subtractSaturated(std::int64_t a, std::int64_t b)
{
    std::int64_t result;
    if (__builtin_sub_overflow(a, b, &result)) {
        return b < 0 ? kInt64Max : kInt64Min;
    }
    return result;
}

// A half-open range [begin, end) of rows or columns.
struct Range {
    std::int64_t begin = 0;
    std::int64_t end = 0;

    bool isEmpty() const { return begin >= end; }
    std::int64_t size() const { return isEmpty() ? 0 : end - begin; }
    Range intersected(Range other) const
    {
        return {std::max(begin, other.begin), std::min(end, other.end)};
    }
};

// Operations that write more than this go around the caches: so large a picture would push
// everything else out of them, and be pushed out itself before anyone reads it.
constexpr std::size_t kStreamingBytes = std::size_t(8) << 20;

bool isStreamingSize(std::size_t columns, std::size_t rows)
{
    return columns * rows * sizeof(Pixel) >= kStreamingBytes;
}

// The streaming kernel that copies finished rows of a stretched copy out.
constexpr std::size_t kCopySlot = streamingSlot(ropIndex(rop::SRCCOPY));
static_assert(kCopySlot < kStreamingOpCount);

template <class T> std::unique_ptr<T[]> allocateArray(std::size_t count)
{
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]);
}

BlitResult refused()
{
    return {BlitResult::Status::Refused, 0};
}

BlitResult outOfMemory(std::size_t bytes)
{
    return {BlitResult::Status::OutOfMemory, bytes};
}

// The eight pattern rows a span starting at column x meets, indexed by row & 7.
class PatternRows {
public:
    PatternRows(const Brush& brush, std::int64_t x, std::int64_t firstRow)
    {
        for (std::int64_t k = 0; k < 8; ++k) {
            const std::int64_t row = firstRow + k;
            m_rows[std::size_t(row & 7)] = brush.row(x, row);
        }
    }

    const Pixel* at(std::int64_t row) const { return m_rows[std::size_t(row & 7)].data(); }
    bool isSame(std::int64_t row, std::int64_t other) const
    {
        return m_rows[std::size_t(row & 7)] == m_rows[std::size_t(other & 7)];
    }

private:
    std::array<std::array<Pixel, 8>, 8> m_rows;
};

// Where the pixels of one axis of a stretched copy come from: destination pixels
// first .. first + count - 1 sample source pixels source[0 .. count - 1]. Destination pixels
// outside the surface, and those whose sample falls outside the source, are not in it.
struct AxisMap {
    std::int64_t first = 0;
    std::int64_t count = 0;
    std::unique_ptr<std::int32_t[]> source;
};

// Coordinates beyond this many pixels are clamped before they become integers. The limit keeps
// (2i + 1) * m below 2^64 in sampleIndex and lies far outside every surface.
constexpr double kEdgeLimit = double(std::int64_t(1) << 30);

// A half rounds up. floor(value + 0.5) would not do: the sum itself rounds, so 0.49999999999999994
// would become an edge 1.
std::int64_t roundToEdge(double value)
{
    const double clamped = std::clamp(value, -kEdgeLimit, kEdgeLimit);
    const double below = std::floor(clamped);
    return std::int64_t(clamped - below >= 0.5 ? below + 1 : below);
}

// One side of a stretched rectangle in whole pixels: `count` pixels counted from the edge
// `start`, rightwards (downwards) or, when mirrored, leftwards (upwards).
struct Edges {
    std::int64_t start = 0;
    std::int64_t count = 0;
    bool mirrored = false;

    Edges(double position, double size)
    {
        start = roundToEdge(position);
        const std::int64_t end = roundToEdge(position + size);
        mirrored = end < start;
        count = mirrored ? start - end : end - start;
    }

    // The pixel `index` steps from the start edge.
    std::int64_t pixel(std::int64_t index) const
    {
        return mirrored ? start - 1 - index : start + index;
    }
    Range covered() const
    {
        return mirrored ? Range{start - count, start} : Range{start, start + count};
    }
};

// Destination pixel i samples source pixel floor((i + 0.5) * m / n) of n destination and m source
// pixels, both counted from their start edges.
std::int64_t sampleIndex(std::int64_t i, std::int64_t n, std::int64_t m)
{
    return std::int64_t((2 * std::uint64_t(i) + 1) * std::uint64_t(m) / (2 * std::uint64_t(n)));
}

// Maps destination extent [0, destinationSize) onto the source. With `sourceSize` negative
// the source is not read, and every destination pixel of the rectangle is in the map.
//
// With `keepOutside`, pixels whose sample falls outside the source stay in the map, and samples
// count from a pixel added before the source: 0 stands for any pixel before it, 1 to sourceSize
// for the source's own, sourceSize + 1 for any pixel after it. Samples stay monotonic, as the
// gathering kernels need. `outsideSampled` tells whether any sample fell outside.
BlitResult mapAxis(const Edges& destination, const Edges& source, std::int64_t destinationSize,
                   std::int64_t sourceSize, bool keepOutside, AxisMap& map, bool& outsideSampled)
{
    const Range clipped = destination.covered().intersected({0, destinationSize});
    const bool readsSource = sourceSize >= 0;
    if (clipped.isEmpty() || (readsSource && source.count == 0)) {
        return {};
    }
    map.source = allocateArray<std::int32_t>(std::size_t(clipped.size()));
    if (!map.source) {
        return outOfMemory(std::size_t(clipped.size()) * sizeof(std::int32_t));
    }
    for (std::int64_t pixel = clipped.begin; pixel < clipped.end; ++pixel) {
        const std::int64_t i =
            destination.mirrored ? destination.start - 1 - pixel : pixel - destination.start;
        std::int64_t sample = source.pixel(sampleIndex(i, destination.count, source.count));
        if (readsSource && (sample < 0 || sample >= sourceSize)) {
            if (!keepOutside) {
                continue;
            }
            outsideSampled = true;
            sample = sample < 0 ? -1 : sourceSize;
        }
        if (map.count == 0) {
            map.first = pixel;
        }
        // Samples move monotonically, so the pixels with a sample form one run.
        assert(pixel == map.first + map.count);
        map.source[std::size_t(map.count++)] =
            std::int32_t(readsSource ? sample + (keepOutside ? 1 : 0) : 0);
    }
    return {};
}

// Counts the samples of `map` from the source's first pixel again, once none fell outside.
void dropOutsidePixel(AxisMap& map)
{
    std::for_each(map.source.get(), map.source.get() + map.count,
                  [](std::int32_t& sample) { --sample; });
}

// The source rows a stretched copy gathers from when samples fall outside the source: each row
// with one pixel of the outside colour before and after it, and a row of nothing else for the
// rows outside. Rows are counted as the map counts them (mapAxis with keepOutside).
class PaddedRows {
public:
    PaddedRows(const Surface& source, Pixel outside) : m_source(source), m_outside(outside) {}

    BlitResult allocate()
    {
        const std::size_t width = std::size_t(m_source.width()) + 2;
        m_row = allocateArray<Pixel>(width);
        m_outsideRow = allocateArray<Pixel>(width);
        if (!m_row || !m_outsideRow) {
            return outOfMemory(2 * width * sizeof(Pixel));
        }
        std::fill_n(m_outsideRow.get(), width, m_outside);
        m_row[0] = m_outside;
        m_row[width - 1] = m_outside;
        return {};
    }

    const Pixel* row(std::int32_t row)
    {
        if (row <= 0 || row > m_source.height()) {
            return m_outsideRow.get();
        }
        std::copy_n(m_source.scanline(row - 1), m_source.width(), m_row.get() + 1);
        return m_row.get();
    }

private:
    const Surface& m_source;
    Pixel m_outside;
    std::unique_ptr<Pixel[]> m_row;
    std::unique_ptr<Pixel[]> m_outsideRow;
};

} // namespace

BlitResult bitBlt(Surface& destination, const Brush& brush, std::int64_t x, std::int64_t y,
                  std::int64_t w, std::int64_t h, const Surface* source, std::int64_t sx,
                  std::int64_t sy, std::uint32_t code)
{
    const std::uint8_t index = ropIndex(code);
    const bool readsSource = ropReadsSource(index);
    const bool readsPattern = ropReadsPattern(index);
    if (readsSource && !source) {
        return refused();
    }
    if (w <= 0 || h <= 0) {
        return {};
    }

    // Clip once, to the destination and, for operations that read it, to the source; a source
    // pixel is at (column - shiftX, row - shiftY).
    Range columns = Range{x, addSaturated(x, w)}.intersected({0, destination.width()});
    Range rows = Range{y, addSaturated(y, h)}.intersected({0, destination.height()});
    std::int64_t shiftX = 0;
    std::int64_t shiftY = 0;
    if (readsSource) {
        shiftX = subtractSaturated(x, sx);
        shiftY = subtractSaturated(y, sy);
        columns = columns.intersected({shiftX, addSaturated(shiftX, source->width())});
        rows = rows.intersected({shiftY, addSaturated(shiftY, source->height())});
    }
    if (columns.isEmpty() || rows.isEmpty()) {
        return {};
    }

    const std::size_t count = std::size_t(columns.size());
    const PatternRows patterns(brush, columns.begin, rows.begin);

    // Within one surface the source must be read before it is overwritten: rows are visited
    // away from the direction of the move, and a row that is its own source goes through a
    // copy in `sourceRow`.
    const bool sameSurface = readsSource && source == &destination;
    const bool bottomUp = sameSurface && shiftY > 0;
    std::unique_ptr<Pixel[]> sourceRow;
    if (sameSurface && shiftY == 0) {
        sourceRow = allocateArray<Pixel>(count);
        if (!sourceRow) {
            return outOfMemory(count * sizeof(Pixel));
        }
    }
    // A large copy that does not read what it covers reads the source once and writes the
    // destination once: its stores go around the caches, which would only have to fetch each
    // destination line before overwriting it.
    const bool streaming =
        !sameSurface && ropStreams(index) && isStreamingSize(count, std::size_t(rows.size()));
    const RopKernelTable& kernels = activeRopKernels();
    const RopKernel kernel =
        streaming ? kernels.streamingKernels[streamingSlot(index)] : kernels.kernels[index];

    for (std::int64_t k = 0; k < rows.size(); ++k) {
        const std::int64_t row = bottomUp ? rows.end - 1 - k : rows.begin + k;
        Pixel* d = destination.scanline(int(row)) + columns.begin;
        const Pixel* s = nullptr;
        if (readsSource) {
            s = source->scanline(int(row - shiftY)) + (columns.begin - shiftX);
            if (sourceRow) {
                std::memcpy(sourceRow.get(), s, count * sizeof(Pixel));
                s = sourceRow.get();
            }
        }
        kernel(d, s, readsPattern ? patterns.at(row) : nullptr, count);
    }
    if (streaming) {
        kernels.streamingFence();
    }
    return {};
}

BlitResult stretchBlt(Surface& destination, const Brush& brush, double x, double y, double w,
                      double h, const Surface* source, double sx, double sy, double sw, double sh,
                      std::uint32_t code, std::optional<Pixel> outside)
{
    for (double value : {x, y, w, h, sx, sy, sw, sh}) {
        if (!std::isfinite(value)) {
            return refused();
        }
    }
    const std::uint8_t index = ropIndex(code);
    const bool readsSource = ropReadsSource(index);
    const bool readsPattern = ropReadsPattern(index);
    const bool readsDestination = ropReadsDestination(index);
    if (readsSource && !source) {
        return refused();
    }

    // A copy onto its own surface samples a snapshot, so no pixel is read after it was written.
    std::optional<Surface> snapshot;
    if (readsSource && source == &destination) {
        snapshot = destination.clone();
        if (!snapshot) {
            return outOfMemory(Surface::bytesFor(destination.width(), destination.height()));
        }
        source = &*snapshot;
    }

    AxisMap columns;
    AxisMap rows;
    const std::int64_t sourceWidth = readsSource ? source->width() : -1;
    const std::int64_t sourceHeight = readsSource ? source->height() : -1;
    const bool keepOutside = readsSource && outside.has_value();
    bool outsideSampled = false;
    BlitResult mapped = mapAxis(Edges(x, w), Edges(sx, sw), destination.width(), sourceWidth,
                                keepOutside, columns, outsideSampled);
    if (mapped) {
        mapped = mapAxis(Edges(y, h), Edges(sy, sh), destination.height(), sourceHeight,
                         keepOutside, rows, outsideSampled);
    }
    if (!mapped) {
        return mapped;
    }
    if (columns.count == 0 || rows.count == 0) {
        return {};
    }
    // Samples outside the source read the outside colour from padded rows; a copy that stays
    // inside the source reads the source itself.
    std::optional<PaddedRows> padded;
    if (outsideSampled) {
        padded.emplace(*source, *outside | kOpaque);
        if (const BlitResult allocated = padded->allocate(); !allocated) {
            return allocated;
        }
    } else if (keepOutside) {
        dropOutsidePixel(columns);
        dropOutsidePixel(rows);
    }

    const std::size_t count = std::size_t(columns.count);
    const RopKernelTable& kernels = activeRopKernels();
    const RopKernel kernel = kernels.kernels[index];
    const PatternRows patterns(brush, columns.first, rows.first);
    std::unique_ptr<Pixel[]> sampled;
    if (readsSource) {
        sampled = allocateArray<Pixel>(count);
        if (!sampled) {
            return outOfMemory(count * sizeof(Pixel));
        }
    }

    // Rows of an operation that ignores the destination are made in `made` and copied out; a
    // row that samples the same source row under the same pattern row as the one above is the
    // same row again, and only copied. Large ones are streamed past the caches.
    const bool reuseRows = !readsDestination;
    const bool streaming = reuseRows && isStreamingSize(count, std::size_t(rows.count));
    std::unique_ptr<Pixel[]> made;
    if (reuseRows) {
        made = allocateArray<Pixel>(count);
        if (!made) {
            return outOfMemory(count * sizeof(Pixel));
        }
    }

    for (std::int64_t k = 0; k < rows.count; ++k) {
        const std::int64_t row = rows.first + k;
        Pixel* d = destination.scanline(int(row)) + columns.first;
        const bool repeated = reuseRows && k > 0 &&
                              (!readsSource || rows.source[k] == rows.source[k - 1]) &&
                              (!readsPattern || patterns.isSame(row, row - 1));
        if (!repeated) {
            if (readsSource) {
                const Pixel* line =
                    padded ? padded->row(rows.source[k]) : source->scanline(rows.source[k]);
                kernels.gatherRow(sampled.get(), line, columns.source.get(), count);
            }
            kernel(reuseRows ? made.get() : d, sampled.get(),
                   readsPattern ? patterns.at(row) : nullptr, count);
        }
        if (streaming) {
            kernels.streamingKernels[kCopySlot](d, made.get(), nullptr, count);
        } else if (reuseRows) {
            std::memcpy(d, made.get(), count * sizeof(Pixel));
        }
    }
    if (streaming) {
        kernels.streamingFence();
    }
    return {};
}

} // namespace gdi
