// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures made to hurt a reader: each is refused early with one line naming what is wrong.
#include "animation.h"
#include "apngchunks.h"
#include "picturefixtures.h"

#include <QBuffer>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

QByteArray pictureOf(QSize size, const QList<int> &delays)
{
    QString error;
    return writeAnimation(movingSquare(size, delays, 0), "gif"_L1, {}, error).value_or("");
}

GifFixtureFrame pixelFrame()
{
    return { QRect(0, 0, 1, 1), QByteArray(1, 1), {}, 0, 1 };
}

QByteArray gifOfFrames(QSize screen, int frames)
{
    return makeGif(
        screen, { 0xff000000, 0xffffffff }, QList<GifFixtureFrame>(frames, pixelFrame()));
}

// The first frame's stated size changed, its data left as it was.
QByteArray withFrameSize(QByteArray gif, int width, int height)
{
    const qsizetype at = gif.indexOf(QByteArray("\x2c\x00\x00\x00\x00", 5));
    qToLittleEndian<quint16>(quint16(width), gif.data() + at + 5);
    qToLittleEndian<quint16>(quint16(height), gif.data() + at + 7);
    return gif;
}

QByteArray noisyGif()
{
    QByteArray indices;
    for (int i = 0; i < 64 * 64; ++i)
        indices.append(char((i * 7919 + i / 3) % 61));
    QList<QRgb> colours;
    for (int i = 0; i < 64; ++i)
        colours.append(qRgb(i * 4, 255 - i * 4, i));
    return makeGif(QSize(64, 64), colours, { { QRect(0, 0, 64, 64), indices, {}, 0, 10 } });
}

QByteArray stillPng(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(0x80ff0000);
    return pngOf(image);
}

// An IHDR that claims another size; its checksum is not what is looked at first.
QByteArray withPngSize(QByteArray png, quint32 width, quint32 height)
{
    qToBigEndian<quint32>(width, png.data() + 16);
    qToBigEndian<quint32>(height, png.data() + 20);
    return png;
}

// A small file standing for thousands of large frames, none of which holds real data.
QByteArray apngBomb()
{
    QByteArray stream("\x89PNG\r\n\x1a\n", 8);
    char header[13] = {};
    qToBigEndian<quint32>(4096, header);
    qToBigEndian<quint32>(4096, header + 4);
    header[8] = 8;
    header[9] = 6;
    appendChunk(stream, "IHDR", QByteArrayView(header, 13));
    const quint32 frames = 3000;
    char actl[8];
    qToBigEndian<quint32>(frames, actl);
    qToBigEndian<quint32>(0, actl + 4);
    appendChunk(stream, "acTL", QByteArrayView(actl, 8));
    quint32 sequence = 0;
    for (quint32 i = 0; i < frames; ++i) {
        char control[26] = {};
        qToBigEndian<quint32>(sequence++, control);
        qToBigEndian<quint32>(4096, control + 4);
        qToBigEndian<quint32>(4096, control + 8);
        appendChunk(stream, "fcTL", QByteArrayView(control, 26));
        char data[6] = {};
        qToBigEndian<quint32>(i == 0 ? 0 : sequence++, data);
        if (i == 0)
            appendChunk(stream, "IDAT", QByteArrayView(data + 4, 2));
        else
            appendChunk(stream, "fdAT", QByteArrayView(data, 6));
    }
    appendChunk(stream, "IEND", {});
    return stream;
}

QByteArray smallApng(QPoint secondAt, QSize secondSize)
{
    QImage first(4, 4, QImage::Format_ARGB32);
    first.fill(0xffff0000);
    QImage second(secondSize, QImage::Format_ARGB32);
    second.fill(0xff0000ff);
    return makeApng(QSize(4, 4), { { first, {}, 100 }, { second, secondAt, 100 } }, 0);
}

QByteArray animatedWebp(int frames = 4)
{
    QString error;
    return writeAnimation(
        movingSquare(QSize(8, 8), QList<int>(frames, 100), 0), "webp"_L1, {}, error)
        .value_or("");
}

// The canvas a VP8X header states, past what the frames hold.
QByteArray withWebpCanvas(QByteArray webp, int width, int height)
{
    const auto put24 = [&](int at, int value) {
        webp[at] = char(value & 0xff);
        webp[at + 1] = char((value >> 8) & 0xff);
        webp[at + 2] = char((value >> 16) & 0xff);
    };
    put24(24, width - 1);
    put24(27, height - 1);
    return webp;
}

QByteArray saved(QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(0xff336699);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray jpegClaiming(int width, int height)
{
    QByteArray jpeg = saved(QSize(8, 8), "JPEG");
    const qsizetype sof = jpeg.indexOf("\xff\xc0");
    qToBigEndian<quint16>(quint16(height), jpeg.data() + sof + 5);
    qToBigEndian<quint16>(quint16(width), jpeg.data() + sof + 7);
    return jpeg;
}

QByteArray bmpClaiming(qint32 width, qint32 height)
{
    QByteArray bmp = saved(QSize(8, 8), "BMP");
    qToLittleEndian<qint32>(width, bmp.data() + 18);
    qToLittleEndian<qint32>(height, bmp.data() + 22);
    return bmp;
}

} // namespace

class TestHostilePictures : public QObject
{
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
    void brokenPicturesNeverCrash_data();
    void brokenPicturesNeverCrash();
};

void TestHostilePictures::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<qint64>("maxFrames");
    QTest::addColumn<qint64>("maxPixelsTimesFrames");
    QTest::addColumn<QString>("line");

    const AnimationLimits usual;
    const auto row = [&](const char *name, const QByteArray &bytes, const QString &line,
                         qint64 maxBytes = -1, qint64 maxFrames = -1, qint64 maxPixels = -1) {
        QTest::newRow(name) << bytes << (maxBytes < 0 ? usual.maxBytes : maxBytes)
                            << (maxFrames < 0 ? usual.maxFrames : maxFrames)
                            << (maxPixels < 0 ? usual.maxPixelsTimesFrames : maxPixels) << line;
    };

    row("nothing", {}, u"not a GIF, PNG, WebP, JPEG or BMP picture"_s);
    row("text", "hello", u"not a GIF, PNG, WebP, JPEG or BMP picture"_s);
    row("more bytes than read", pictureOf(QSize(4, 4), { 10, 10 }), u"bytes is past the 64 read"_s,
        64);

    row("gif lying about its size", gifOfFrames(QSize(65535, 30000), 1),
        u"GIF: the canvas of 65,535x30,000 is past 4,096 pixels a side"_s);
    row("gif of 10,000 frames", gifOfFrames(QSize(1, 1), 10000), u"GIF: more than 4,096 frames"_s);
    row("gif frame far past the canvas", withFrameSize(gifOfFrames(QSize(1, 1), 1), 60000, 60000),
        u"GIF: frame 1 of 60,000x60,000 is past 4,096 pixels a side"_s);
    row("gif cut in its frame", noisyGif().first(noisyGif().size() / 2),
        u"GIF: frame 1 is cut short"_s);
    row("gif of whole canvases past the pixels read", gifOfFrames(QSize(4096, 4096), 20),
        u"GIF: frame 5 brings the pixels read past 67,108,864"_s);
    row("gif past a small cap of pixels times frames", pictureOf(QSize(4, 4), { 10, 10, 10 }),
        u"GIF: frame 3 brings the pixels read past 40"_s, -1, -1, 40);
    row("gif without a frame", gifOfFrames(QSize(4, 4), 0), u"GIF: no frame"_s);

    row("png lying about its size", withPngSize(stillPng(QSize(2, 2)), 100000, 2),
        u"PNG: the canvas of 100,000x2 is past 4,096 pixels a side"_s);
    row("png claiming more than its data holds", withPngSize(stillPng(QSize(2, 2)), 3000, 3000),
        u"PNG: damaged"_s);
    row("apng of thousands of large frames", apngBomb(),
        u"PNG: 3,000 frames of 16,777,216 pixels, more than the 67,108,864 pixels read"_s);
    row("apng of more frames than read", smallApng(QPoint(1, 1), QSize(2, 2)),
        u"PNG: 2 frames, more than the 1 read"_s, -1, 1);
    row("apng frame past the canvas", smallApng(QPoint(3, 3), QSize(2, 2)),
        u"PNG: frame 2 lies past the canvas"_s);
    row("apng cut short", smallApng(QPoint(1, 1), QSize(2, 2)).chopped(30),
        u"PNG: a chunk states"_s);
    {
        QByteArray damaged = smallApng(QPoint(1, 1), QSize(2, 2));
        damaged[damaged.indexOf("fcTL") + 20] ^= 1;
        row("apng frame header damaged", damaged, u"PNG: the fcTL chunk is damaged"_s);
    }

    row("webp lying about its size", withWebpCanvas(animatedWebp(), 16384, 16384),
        u"WebP: the canvas of 16,384x16,384 is past 4,096 pixels a side"_s);
    row("webp of more frames than read", animatedWebp(5), u"WebP: 5 frames, more than the 4 read"_s,
        -1, 4);
    row("webp cut short", animatedWebp().first(animatedWebp().size() / 2),
        u"WebP: a damaged animation"_s);

    row("jpeg lying about its size", jpegClaiming(60000, 60000),
        u"JPEG: the canvas of 60,000x60,000 is past 4,096 pixels a side"_s);
    row("bmp lying about its size", bmpClaiming(100000, 100000), u"BMP: "_s);
}

void TestHostilePictures::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, maxBytes);
    QFETCH(qint64, maxFrames);
    QFETCH(qint64, maxPixelsTimesFrames);
    QFETCH(QString, line);

    AnimationLimits limits;
    limits.maxBytes = maxBytes;
    limits.maxFrames = maxFrames;
    limits.maxPixelsTimesFrames = maxPixelsTimesFrames;
    const AnimationRead read = readAnimation(bytes, limits);
    QVERIFY(!read.animation);
    QVERIFY2(read.error.contains(line), qPrintable(read.error));
    QVERIFY(!read.error.contains(u'\n'));
}

void TestHostilePictures::brokenPicturesNeverCrash_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("gif") << pictureOf(QSize(16, 16), { 10, 20, 30 });
    QTest::newRow("apng") << smallApng(QPoint(1, 1), QSize(2, 2));
    QTest::newRow("webp") << animatedWebp();
}

void TestHostilePictures::brokenPicturesNeverCrash()
{
    QFETCH(QByteArray, bytes);

    // Every cut and every byte turned over: each read either gives whole canvas-sized frames
    // or one line, never a crash under the sanitizers.
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        for (QByteArray damaged : { bytes.first(at), bytes }) {
            if (damaged.size() == bytes.size())
                damaged[at] = char(~damaged.at(at));
            const AnimationRead read = readAnimation(damaged);
            if (read.animation) {
                QVERIFY(!read.animation->frames.isEmpty());
                for (const AnimationFrame &frame : read.animation->frames)
                    QCOMPARE(frame.image.size(), read.animation->canvas);
            } else {
                QVERIFY(!read.error.isEmpty());
                QVERIFY(!read.error.contains(u'\n'));
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestHostilePictures)
#include "tst_hostilepictures.moc"
