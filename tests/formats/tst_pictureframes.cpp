// SPDX-License-Identifier: GPL-3.0-or-later
// Frames counted from a picture's own blocks, and sizes read from its header, over damaged and
// hostile files: a count in range in time linear in the bytes, never a read past the end.
#include "picturebytes.h"
#include "pictureframes.h"
#include "picturesize.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace PictureBytes;

class TestPictureFrames : public QObject
{
    Q_OBJECT

private slots:
    void frames_data();
    void frames();
    void webpSizes_data();
    void webpSizes();
    void mutatedFilesStayInRange();
    void fileIsMapped();
};

void TestPictureFrames::frames_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("frames");

    const QByteArray threeFrames = gif(8, 8, 3);
    QTest::newRow("GIF, one frame") << gif(8, 8, 1) << 1;
    QTest::newRow("GIF, 33 frames") << gif(8, 8, 33) << 33;
    QTest::newRow("GIF of 10,000 frames") << gif(8, 8, 10000) << 10000;
    QTest::newRow("GIF past the counting cap")
        << gif(1, 1, MaxCountedFrames + 5) << MaxCountedFrames;
    QTest::newRow("GIF without a trailer") << threeFrames.chopped(1) << 3;
    QTest::newRow("GIF cut inside its third frame") << threeFrames.chopped(6) << 3;
    QTest::newRow("GIF cut inside its header") << threeFrames.left(9) << 0;
    QTest::newRow("GIF header only") << gifHeader(8, 8) << 0;
    QTest::newRow("GIF: a sub-block longer than the file")
        << gifHeader(8, 8) + QByteArray("\x21\xFE\xFF", 3) + gifFrame() << 0;
    QTest::newRow("GIF: bytes that are no block after two frames")
        << gifHeader(8, 8) + gifFrame() + gifFrame() + "garbage" + gifFrame() << 2;
    QTest::newRow("GIF: a frame's own colour table")
        << gifHeader(8, 8) + QByteArray("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x81", 10)
            + QByteArray(12, '\x07') + QByteArray("\x02\x02\x44\x01\x00", 5) + gifFrame() + '\x3B'
        << 2;
    QTest::newRow("GIF: a colour table past the end")
        << QByteArray("GIF89a\x08\x00\x08\x00\x87\x00\x00", 13) << 0;

    QTest::newRow("PNG, still") << png(8, 8) << 1;
    QTest::newRow("APNG, 7 frames") << png(8, 8, 0, 7) << 7;
    QTest::newRow("APNG saying 0 frames") << png(8, 8, 0, 0) << 1;
    QTest::newRow("APNG saying 4 billion frames") << png(8, 8, 0, 0xFFFFFFFF) << MaxCountedFrames;
    QByteArray lateAnimation = png(8, 8);
    lateAnimation.insert(lateAnimation.indexOf("IEND") - 4, pngChunk("acTL", be32(9) + be32(0)));
    QTest::newRow("PNG: acTL after the image data") << lateAnimation << 1;
    QTest::newRow("PNG: a chunk longer than the file")
        << QByteArray("\x89PNG\r\n\x1a\n", 8) + be32(0xFFFFFFF0) + "tEXt" << 1;
    QTest::newRow("APNG cut inside acTL") << png(8, 8, 0, 5).left(8 + 25 + 10) << 1;

    QTest::newRow("WebP, still") << webp(8, 8) << 1;
    QTest::newRow("WebP, 5 frames") << animatedWebp(8, 8, 5) << 5;
    QByteArray odd = riff(webpChunk("VP8X", QByteArray(10, '\0'))
        + webpChunk("ANMF", QByteArray(3, 'x')) + webpChunk("ANMF", QByteArray(5, 'y')));
    QTest::newRow("WebP: frames of odd length, padded") << odd << 2;
    QTest::newRow("WebP: a chunk saying 4 GiB")
        << riff(webpChunk("VP8X", QByteArray(10, '\0')) + "ANMF" + le32(0xFFFFFFFE)) << 1;
    QTest::newRow("WebP cut inside its third frame") << animatedWebp(8, 8, 3).chopped(10) << 3;
    QTest::newRow("RIFF of another kind") << QByteArray("RIFF\x04\x00\x00\x00WAVE", 12) << 0;

    QTest::newRow("JPEG") << QByteArray("\xFF\xD8\xFF\xE0", 4) << 1;
    QTest::newRow("text") << QByteArray("GIF89 is not a GIF") << 0;
    QTest::newRow("empty") << QByteArray() << 0;
}

void TestPictureFrames::frames()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, frames);
    // A copy of its own, so that a read past the end is a read past an allocation.
    const QByteArray exact(bytes.constData(), bytes.size());
    QCOMPARE(pictureFrames(QByteArrayView(exact)), frames);
}

void TestPictureFrames::webpSizes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");

    QTest::newRow("lossless") << webp(100, 37) << QSize(100, 37);
    QTest::newRow("lossless, largest") << webp(16384, 16384) << QSize(16384, 16384);
    QTest::newRow("extended canvas") << animatedWebp(512, 300, 2) << QSize(512, 300);
    QByteArray lossy = riff(webpChunk("VP8 ",
        QByteArray("\x00\x00\x00\x9D\x01\x2A", 6) + le16(320) + le16(0x4000 | 200)
            + QByteArray(4, '\0')));
    QTest::newRow("lossy, its scale bits left out") << lossy << QSize(320, 200);
    QByteArray badStart = lossy;
    badStart[23] = 0;
    QTest::newRow("lossy without its start code") << badStart << QSize();
    QTest::newRow("cut short") << webp(100, 37).left(24) << QSize();
}

void TestPictureFrames::webpSizes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    QFile file(dir.filePath(u"p.webp"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QCOMPARE(pictureSize(file.fileName()), size);
}

void TestPictureFrames::mutatedFilesStayInRange()
{
    // Each kind, bytes changed and cut at random: whatever the count, it is one a picture
    // could have, and it comes back.
    const QList<QByteArray> seeds
        = { gif(8, 8, 6), png(8, 8, 0, 3), animatedWebp(8, 8, 4), webp(8, 8) };
    QRandomGenerator random(20270102);
    for (int round = 0; round < 4000; ++round) {
        QByteArray bytes = seeds.at(round % seeds.size());
        const int changes = 1 + int(random.bounded(8));
        for (int c = 0; c < changes; ++c)
            bytes[int(random.bounded(bytes.size()))] = char(random.bounded(256));
        if (random.bounded(2))
            bytes.truncate(int(random.bounded(bytes.size())));
        const QByteArray exact(bytes.constData(), bytes.size());
        const int frames = pictureFrames(QByteArrayView(exact));
        QVERIFY2(frames >= 0 && frames <= MaxCountedFrames, qPrintable(QString::number(round)));
    }
}

void TestPictureFrames::fileIsMapped()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(u"a.gif"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(gif(8, 8, 12));
    file.close();
    QCOMPARE(pictureFrames(file.fileName()), 12);
    QCOMPARE(pictureFrames(dir.filePath(u"missing.gif"_s)), 0);
    QCOMPARE(pictureFrames(dir.path()), 0);
}

QTEST_GUILESS_MAIN(TestPictureFrames)
#include "tst_pictureframes.moc"
