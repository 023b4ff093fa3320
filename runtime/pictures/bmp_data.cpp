// How the pixel data a BMP header promises is measured against the file.

#include <runtime/pictures/bmp_data.h>

#include <QByteArray>

#include <cstdint>

namespace runtime {

namespace {

// The file header (14 bytes), then the information header, whose first four bytes give its size.
constexpr qint64 kFileHeader = 14;
constexpr qint64 kCoreHeader = 12; // the oldest information header, with 16-bit sizes
constexpr qint64 kInfoHeader = 40;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kRunLength8 = 1;
constexpr std::uint32_t kRunLength4 = 2;
constexpr std::uint32_t kBitFields = 3;

std::uint32_t littleEndian(const QByteArray& bytes, qsizetype at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | std::uint8_t(bytes[at + i]);
    }
    return value;
}

} // namespace

bool bmpDataComplete(QIODevice& device)
{
    if (device.isSequential()) {
        return true;
    }
    const QByteArray header = device.peek(kFileHeader + kInfoHeader);
    if (header.size() < kFileHeader + kCoreHeader || !header.startsWith("BM")) {
        return true;
    }
    const qint64 pixels = littleEndian(header, 10, 4);
    const qint64 infoSize = littleEndian(header, 14, 4);
    qint64 width = 0;
    qint64 height = 0;
    qint64 depth = 0;
    std::uint32_t compression = kUncompressed;
    qint64 recordedSize = 0;
    if (infoSize == kCoreHeader) {
        width = littleEndian(header, 18, 2);
        height = littleEndian(header, 20, 2);
        depth = littleEndian(header, 24, 2);
    } else if (infoSize >= kInfoHeader && header.size() >= kFileHeader + kInfoHeader) {
        width = std::int32_t(littleEndian(header, 18, 4));
        height = std::int32_t(littleEndian(header, 22, 4));
        depth = littleEndian(header, 28, 2);
        compression = littleEndian(header, 30, 4);
        recordedSize = littleEndian(header, 34, 4);
    } else {
        return true;
    }
    // Rows run upwards when the height is positive, downwards when it is negative.
    height = height < 0 ? -height : height;
    qint64 data = 0;
    if (compression == kUncompressed || compression == kBitFields) {
        // Each row is padded to a multiple of four bytes. Sizes are below 2^32 each, and the
        // decoder refuses depths beyond 32, so the product stays well inside 64 bits.
        if (width <= 0 || depth <= 0 || depth > 32) {
            return true;
        }
        data = (width * depth + 31) / 32 * 4 * height;
    } else if (compression == kRunLength8 || compression == kRunLength4) {
        data = recordedSize;
    } else {
        return true;
    }
    return pixels + data <= device.size();
}

} // namespace runtime
