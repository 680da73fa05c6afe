// SPDX-License-Identifier: GPL-3.0-or-later
#include "pngconversion.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

std::optional<QByteArray> pngOf(const QString &path, qint64 maxPixels)
{
    QImageReader reader(path);
    // The header's size first: a hostile file's claimed size must not be allocated.
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > maxPixels)
        return std::nullopt;
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return std::nullopt;
    return bytes;
}
