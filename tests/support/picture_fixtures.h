#pragma once

// Picture files for tests that load them: an image encoded in memory, and bytes written to a file.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QtGlobal>

namespace testing_support {

// `image` encoded in `format` ("JPEG", "PNG", "BMP", ...) at `quality` (-1: the encoder's
// default). A fixture that cannot be encoded ends the test run.
inline QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality)) {
        qFatal("cannot encode a %s fixture", format);
    }
    return bytes;
}

// Writes `bytes` as the file at `path`, in place of whatever was there (a link is replaced, not
// followed). Returns whether every byte was written.
inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile::remove(path);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace testing_support
