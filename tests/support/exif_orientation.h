#pragma once

#include <QByteArray>

namespace testing_support {

// `jpeg` with an EXIF block whose only entry is the orientation (1 to 8: how the camera was
// held), placed right after the JPEG's start marker, where cameras put it.
inline QByteArray withOrientation(const QByteArray& jpeg, int orientation)
{
    QByteArray exif("Exif\0\0", 6);
    // Little-endian TIFF header, the first directory at offset 8, one entry: tag 0x0112
    // (orientation), type 3 (short), count 1, the value; no next directory.
    const char tiff[] = {
        'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, char(orientation),
        0,   0,   0,  0, 0, 0, 0};
    exif.append(tiff, sizeof tiff);
    QByteArray segment("\xFF\xE1", 2);
    const int length = int(exif.size()) + 2;
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(exif);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace testing_support
