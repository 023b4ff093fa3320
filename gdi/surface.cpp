/*
 * Owns a surface's pixels, stored in rows padded to a 64-byte boundary, allocated with
 * aligned_alloc and freed through FreeAligned. allocate sizes a new surface; the constructor then
 * fills it, while createUnfilled leaves the pixels as the allocator gave them. A null pixel
 * pointer can mean either a size with a zero side or exhausted memory, so create, createUnfilled
 * and clone tell these apart from the requested size or from the source's pixels. Copies duplicate
 * the row padding too, and moves leave the source 0 x 0.
 */
#include "surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace gdi {

namespace {

// Rows start on a cache line, which is also the width of the widest vector the kernels load.
constexpr std::size_t kRowAlignment = 64;
constexpr std::size_t kPixelsPerAlignment = kRowAlignment / sizeof(Pixel);

// Rounds the width up to whole 64-byte blocks: with 4-byte pixels a block holds 16, so a width of
// 100 gives (100 + 15) / 16 * 16 = 112.
std::size_t alignedStride(int width)
{
    return (std::size_t(width) + kPixelsPerAlignment - 1) / kPixelsPerAlignment *
           kPixelsPerAlignment;
}

Pixel* allocatePixels(std::size_t count)
{
    // aligned_alloc wants a size that is a multiple of the alignment; strides are.
    return static_cast<Pixel*>(std::aligned_alloc(kRowAlignment, count * sizeof(Pixel)));
}

} // namespace

void Surface::FreeAligned::operator()(Pixel* p) const
{
    std::free(p);
}

Surface::Surface(int width, int height, Pixel fill)
{
    allocate(width, height);
    if (m_pixels) {
        this->fill(fill);
    }
}

// A size with a zero side allocates nothing but still records width, height and stride, so a 10 x
// 0 surface has stride 16 and no pixels.
void Surface::allocate(int width, int height)
{
    if (!isValidSize(width, height)) {
        return;
    }
    const std::size_t stride = alignedStride(width);
    const std::size_t count = stride * std::size_t(height);
    if (count != 0) {
        m_pixels.reset(allocatePixels(count));
        // Out of memory leaves the surface empty rather than half made.
        if (!m_pixels) {
            return;
        }
    }
    m_width = width;
    m_height = height;
    m_stride = stride;
}

std::optional<Surface> Surface::createUnfilled(int width, int height)
{
    Surface surface;
    surface.allocate(width, height);
    // Missing pixels mean failure only for a valid size with a nonzero byte count; otherwise the
    // empty surface is the right result.
    if (!surface.m_pixels && isValidSize(width, height) && bytesFor(width, height) != 0) {
        return std::nullopt;
    }
    return surface;
}

std::optional<Surface> Surface::create(int width, int height, Pixel fill)
{
    Surface surface(width, height, fill);
    if (!surface.m_pixels && isValidSize(width, height) && bytesFor(width, height) != 0) {
        return std::nullopt;
    }
    return surface;
}

std::optional<Surface> Surface::clone() const
{
    Surface copy(*this);
    if (!copy.m_pixels && m_pixels) {
        return std::nullopt;
    }
    return copy;
}

std::size_t Surface::bytesFor(int width, int height)
{
    return alignedStride(width) * std::size_t(height) * sizeof(Pixel);
}

Surface::Surface(const Surface& other)
{
    // On failure every member keeps its default, so the copy is 0 x 0.
    const std::size_t count = other.m_stride * std::size_t(other.m_height);
    if (count != 0) {
        m_pixels.reset(allocatePixels(count));
        if (!m_pixels) {
            return;
        }
        std::memcpy(m_pixels.get(), other.m_pixels.get(), count * sizeof(Pixel));
    }
    m_width = other.m_width;
    m_height = other.m_height;
    m_stride = other.m_stride;
}

Surface::Surface(Surface&& other) noexcept
    : m_width(std::exchange(other.m_width, 0)), m_height(std::exchange(other.m_height, 0)),
      m_stride(std::exchange(other.m_stride, 0)), m_pixels(std::move(other.m_pixels))
{
}

Surface& Surface::operator=(Surface&& other) noexcept
{
    if (this != &other) {
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
        m_stride = std::exchange(other.m_stride, 0);
        m_pixels = std::move(other.m_pixels);
    }
    return *this;
}

Surface& Surface::operator=(const Surface& other)
{
    if (this != &other) {
        *this = Surface(other);
    }
    return *this;
}

void Surface::fill(Pixel value)
{
    if (!m_pixels) {
        return;
    }
    // Fills the row padding too: stride times height pixels.
    std::fill_n(m_pixels.get(), m_stride * std::size_t(m_height), value);
}

bool Surface::operator==(const Surface& other) const
{
    if (m_width != other.m_width || m_height != other.m_height) {
        return false;
    }
    // Only the first width pixels of each row count, so padding never affects equality; the width
    // test skips surfaces that have rows but no pixels.
    for (int y = 0; y < m_height && m_width > 0; ++y) {
        if (std::memcmp(scanline(y), other.scanline(y), std::size_t(m_width) * sizeof(Pixel))) {
            return false;
        }
    }
    return true;
}

} // namespace gdi
