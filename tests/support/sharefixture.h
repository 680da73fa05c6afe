// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A pack folder as an author publishes it: pictures in folders, one named in other letter
// case, a hidden entry, a picture named twice, an entry without one, and files no entry names.

#include "testhelpers.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>

// A picture in format, of one colour, so that a sheet shows where it was drawn.
inline QByteArray solidPicture(QColor colour, const char *format, QSize size = QSize(24, 24))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Every name below root with what it holds: a file's bytes, a link's target (not followed),
// so that what must survive a refused command can be compared before and after.
inline QMap<QString, QByteArray> folderState(const QString &root)
{
    QMap<QString, QByteArray> state;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString name = QDir(root).relativeFilePath(path);
        if (info.isSymLink())
            state.insert(name, "link to " + info.symLinkTarget().toUtf8());
        else if (info.isDir())
            state.insert(name, "folder");
        else
            state.insert(name, readFile(path));
    }
    return state;
}

inline QByteArray solidPng(QColor colour, QSize size = QSize(24, 24))
{
    return solidPicture(colour, "PNG", size);
}

// How many pixels of image are of colour, so that a test sees what a sheet drew.
inline qsizetype pixelsOf(const QImage &image, QColor colour)
{
    qsizetype count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += (line[x] & 0xffffff) == (colour.rgb() & 0xffffff);
    }
    return count;
}

// A PNG of one colour, as large as asked and a few kilobytes all the same (a palette of that
// one colour, a bit a pixel): what a hostile pack names to make a sheet decode for long.
inline QByteArray onePalettePng(QSize size, QColor colour)
{
    const auto bigEndian = [](quint32 value) {
        QByteArray bytes(4, Qt::Uninitialized);
        for (int i = 0; i < 4; ++i)
            bytes[i] = char(value >> (24 - 8 * i));
        return bytes;
    };
    const auto chunk = [&](const char *type, const QByteArray &data) {
        const QByteArray body = QByteArray(type) + data;
        quint32 crc = 0xffffffffu;
        for (const char byte : body) {
            crc ^= quint8(byte);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return bigEndian(quint32(data.size())) + body + bigEndian(~crc);
    };
    const QByteArray header = bigEndian(quint32(size.width())) + bigEndian(quint32(size.height()))
        + QByteArray("\x01\x03\x00\x00\x00", 5);
    const char rgb[] = { char(colour.red()), char(colour.green()), char(colour.blue()) };
    const QByteArray palette(rgb, 3);
    // Each row: filter byte 0, then index 0 for every pixel; qCompress's zlib stream after its
    // four bytes of length.
    const QByteArray rows(qsizetype(size.height()) * (1 + (size.width() + 7) / 8), '\0');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("PLTE", palette)
        + chunk("IDAT", qCompress(rows, 9).mid(4)) + chunk("IEND", {});
}

struct PublishedPack
{
    PublishedPack()
    {
        ok = QDir().mkpath(folder())
            && writeFile(file(QStringLiteral("img/smile.png")), solidPng(Qt::red))
            && writeFile(file(QStringLiteral("img/sad.png")), solidPng(Qt::blue))
            && writeFile(file(QStringLiteral("img/sub/wink.png")), solidPng(Qt::green))
            && writeFile(file(QStringLiteral("img/unused.png")), solidPng(Qt::black))
            && writeFile(file(QStringLiteral("notes.txt")), "not for the archive")
            && writeFile(pack(),
                "Name = \"Faces <&>\"\r\nAuthor = \"Ann\"\r\nVersion = \"2.0\"\r\n"
                "SelectionSize = 24,24\r\n; a comment kept byte for byte\r\n"
                "Smiley = \"img\\smile.png\", 0, \":) :-)\", \":)\"\r\n"
                "Smiley = \"img\\SAD.PNG\", 0, \":(\", \":(\"\r\n"
                "Smiley* = \"img\\sub\\wink.png\", 0, \";)\", \";)\"\r\n"
                "Smiley = \"img\\smile.png\", 0, \":D\", \":D\"\r\n"
                "Smiley = \"\", 0, \":|\", \":|\"\r\n");
    }
    QString folder() const { return root.filePath(QStringLiteral("Faces")); }
    QString file(const QString &name) const { return folder() + u'/' + name; }
    QString pack() const { return file(QStringLiteral("Faces.asl")); }
    QString path(const QString &name) const { return root.filePath(name); }

    // What the archive must hold: the pack and the pictures as they are on disk.
    QStringList members() const
    {
        return { QStringLiteral("Faces/"), QStringLiteral("Faces/Faces.asl"),
            QStringLiteral("Faces/img/sad.png"), QStringLiteral("Faces/img/smile.png"),
            QStringLiteral("Faces/img/sub/wink.png") };
    }

    QTemporaryDir root;
    bool ok = false;
};
