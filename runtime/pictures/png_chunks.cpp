// How the chunks of PNG data are walked and checked.

#include <runtime/pictures/png_chunks.h>

#include <QByteArray>

namespace runtime {

namespace {

const QByteArray kSignature("\x89PNG\r\n\x1A\n", 8);
// Each chunk: its data's length and its type (4 bytes each), the data, a checksum (4 bytes).
constexpr qint64 kChunkHeader = 8;
constexpr qint64 kChunkOverhead = 12;

quint32 bigEndian(const QByteArray& bytes)
{
    return quint32(quint8(bytes[0])) << 24 | quint32(quint8(bytes[1])) << 16 |
           quint32(quint8(bytes[2])) << 8 | quint32(quint8(bytes[3]));
}

} // namespace

bool pngChunksFit(QIODevice& device)
{
    if (device.isSequential() || device.peek(kSignature.size()) != kSignature) {
        return true;
    }
    const qint64 start = device.pos();
    const qint64 size = device.size();
    bool fits = true;
    for (qint64 chunk = start + kSignature.size(); chunk + kChunkHeader <= size;) {
        if (!device.seek(chunk)) {
            break;
        }
        const QByteArray header = device.read(kChunkHeader);
        if (header.size() != kChunkHeader) {
            break;
        }
        const qint64 end = chunk + kChunkOverhead + qint64(bigEndian(header));
        if (end > size) {
            fits = false;
            break;
        }
        if (header.mid(4) == "IEND") {
            break;
        }
        chunk = end;
    }
    device.seek(start);
    return fits;
}

} // namespace runtime
