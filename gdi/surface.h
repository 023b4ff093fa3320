#pragma once

#include "pixel.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace gdi {

// A rectangle of pixels that owns its memory. Rows are `stride()` pixels apart and start on a
// 64-byte boundary, so Qt can show a surface without a copy and SIMD kernels load aligned rows.
// An empty surface (0 x 0) is valid and has no pixels.
class Surface {
public:
    // Sides beyond this are refused; it keeps every byte offset well inside 64 bits.
    static constexpr int kMaxSide = 32768;
    // Pixel counts and byte offsets are products of a stride and a row number in std::size_t.
    // The largest surface takes 4 GiB (kMaxSide x kMaxSide pixels of 4 bytes), beyond a 32-bit
    // size_t, so those products are exact only where size_t has 64 bits, as on every target the
    // program is built for.
    static_assert(sizeof(std::size_t) >= 8,
                  "surface sizes and offsets are computed in std::size_t and need 64 bits");

    Surface() = default;
    // A surface of the given size filled with `fill`. Sizes outside 0..kMaxSide give an empty
    // surface; callers that need to know check `isValidSize` first. When memory runs out, the
    // surface (or a copy) is empty as well: code that must tell that apart uses create() and
    // clone().
    Surface(int width, int height, Pixel fill = kOpaque);

    // A surface of the given size filled with `fill`, or nothing when memory for its pixels runs
    // out. Sizes outside 0..kMaxSide give an empty surface, as the constructor does.
    static std::optional<Surface> create(int width, int height, Pixel fill = kOpaque);
    // A surface of the given size whose pixels are as the allocator left them, for a caller that
    // writes every pixel before it reads one; or nothing when memory for its pixels runs out.
    static std::optional<Surface> createUnfilled(int width, int height);
    // A copy of this surface, or nothing when memory for its pixels runs out.
    std::optional<Surface> clone() const;
    // The bytes of pixel memory a surface of a valid size takes, row padding included.
    static std::size_t bytesFor(int width, int height);

    Surface(const Surface&);
    Surface& operator=(const Surface&);
    // A moved-from surface is empty: 0 x 0, stride 0, no pixels.
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;

    static constexpr bool isValidSize(std::int64_t width, std::int64_t height)
    {
        return width >= 0 && height >= 0 && width <= kMaxSide && height <= kMaxSide;
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    // Distance between rows, in pixels.
    std::size_t stride() const { return m_stride; }
    std::size_t bytesPerLine() const { return m_stride * sizeof(Pixel); }

    Pixel* bits() { return m_pixels.get(); }
    const Pixel* bits() const { return m_pixels.get(); }
    // Callers must pass 0 <= y < height(); builds with assertions check.
    Pixel* scanline(int y)
    {
        assert(y >= 0 && y < m_height);
        return m_pixels.get() + std::size_t(y) * m_stride;
    }
    const Pixel* scanline(int y) const
    {
        assert(y >= 0 && y < m_height);
        return m_pixels.get() + std::size_t(y) * m_stride;
    }
    // Callers must pass a point inside the surface; builds with assertions check.
    Pixel pixel(int x, int y) const
    {
        assert(contains(x, y));
        return scanline(y)[x];
    }
    void setPixel(int x, int y, Pixel value)
    {
        assert(contains(x, y));
        scanline(y)[x] = value;
    }

    bool contains(std::int64_t x, std::int64_t y) const
    {
        return x >= 0 && y >= 0 && x < m_width && y < m_height;
    }

    void fill(Pixel value);
    bool operator==(const Surface& other) const;

private:
    // Allocates the pixels of a surface of a valid size and leaves them unfilled; on failure
    // the surface stays empty.
    void allocate(int width, int height);

    struct FreeAligned {
        void operator()(Pixel* p) const;
    };

    int m_width = 0;
    int m_height = 0;
    std::size_t m_stride = 0;
    std::unique_ptr<Pixel[], FreeAligned> m_pixels;
};

} // namespace gdi
