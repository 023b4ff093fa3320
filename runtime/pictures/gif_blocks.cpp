// How the blocks of GIF data are walked up to the end of the first picture.

#include <runtime/pictures/gif_blocks.h>

#include <QByteArray>

#include <cstdint>

namespace runtime {

namespace {

constexpr char kExtension = 0x21;
constexpr char kImage = 0x2C;
constexpr char kTrailer = 0x3B;
// The signature and version (6 bytes), then the logical screen (7 bytes).
constexpr qsizetype kHeader = 13;
constexpr qsizetype kImageDescriptor = 9;

// The bytes of a colour table that a packed field announces, or 0.
qsizetype colourTableSize(std::uint8_t packed)
{
    return (packed & 0x80) ? 3 * (qsizetype(2) << (packed & 0x07)) : 0;
}

// Steps over data sub-blocks from `at`: each a length byte and that many bytes, the last one of
// length 0. False when the data ends first.
bool skipSubBlocks(const QByteArray& data, qsizetype& at)
{
    while (at < data.size()) {
        const std::uint8_t length = std::uint8_t(data[at]);
        ++at;
        if (length == 0) {
            return true;
        }
        at += length;
    }
    return false;
}

} // namespace

bool gifPictureComplete(QIODevice& device)
{
    if (device.isSequential()) {
        return true;
    }
    const QByteArray signature = device.peek(6);
    if (signature != "GIF87a" && signature != "GIF89a") {
        return true;
    }
    // GIF files are small beside the pictures they hold; reading one whole costs its size once.
    const qint64 start = device.pos();
    const QByteArray data = device.readAll();
    device.seek(start);
    if (data.size() < kHeader) {
        return false;
    }
    qsizetype at = kHeader + colourTableSize(std::uint8_t(data[10]));
    while (at < data.size()) {
        const char block = data[at++];
        if (block == kExtension) {
            ++at; // the extension's label
            if (!skipSubBlocks(data, at)) {
                return false;
            }
        } else if (block == kImage) {
            if (at + kImageDescriptor > data.size()) {
                return false;
            }
            at += kImageDescriptor + colourTableSize(std::uint8_t(data[at + 8]));
            ++at; // the smallest code size of the compressed pixels
            return skipSubBlocks(data, at);
        } else if (block == kTrailer) {
            return true;
        } else {
            // A block the format does not have: damaged, and the decoder says so itself.
            return true;
        }
    }
    return false;
}

} // namespace runtime
