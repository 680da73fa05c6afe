// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures brought within a target's limits, read back as the target would read them.
#include "animation.h"
#include "picturefit.h"
#include "picturefixtures.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(FitLimits)

namespace {

constexpr QRgb Red = 0xffff0000, Blue = 0xff0000ff, Black = 0xff000000, Yellow = 0xffffff00;

FitLimits limitsOf(QList<QLatin1StringView> types, qint64 maxBytes = 0, QSize maxSize = {},
    qint64 maxPixels = 0, bool square = false, int maxFrames = 0)
{
    FitLimits limits;
    limits.types = std::move(types);
    limits.maxBytes = maxBytes;
    limits.maxSize = maxSize;
    limits.maxPixels = maxPixels;
    limits.square = square;
    limits.maxFrames = maxFrames;
    return limits;
}

// A gradient, so that scaling has something to smooth.
QImage gradient(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), 128));
    }
    return image;
}

// Opaque noise: as a PNG without loss, about three bytes a pixel.
QImage noise(QSize size)
{
    QRandomGenerator random(7);
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = 0xff000000 | (random.generate() & 0xffffff);
    }
    return image;
}

// 40x40, three frames: red all over (kept); a blue quarter top left over it, its right half
// the transparent index, disposed to the background; a yellow quarter bottom right.
QByteArray disposingGif()
{
    const QList<QRgb> global { Red, Blue, Black, Yellow };
    QByteArray quarter;
    for (int y = 0; y < 20; ++y)
        quarter += QByteArray(10, 1) + QByteArray(10, 2);
    QList<GifFixtureFrame> frames;
    frames.append({ QRect(0, 0, 40, 40), QByteArray(1600, 0), {}, 1, 10 });
    frames.append({ QRect(0, 0, 20, 20), quarter, {}, 2, 20, 2 });
    frames.append({ QRect(20, 20, 20, 20), QByteArray(400, 3), {}, 1, 30 });
    return makeGif(QSize(40, 40), global, frames, 0);
}

// Ten frames of 8x8, each its own colour, shown 10, 20, .. 100 ms.
QList<QRgb> tenColours()
{
    QList<QRgb> colours;
    for (int i = 0; i < 10; ++i)
        colours.append(qRgb(i * 25, 255 - i * 25, (i * 70) % 256));
    return colours;
}

QByteArray tenFrameGif()
{
    QList<GifFixtureFrame> frames;
    for (int i = 0; i < 10; ++i)
        frames.append({ QRect(0, 0, 8, 8), QByteArray(64, char(i)), {}, 1, i + 1 });
    return makeGif(QSize(8, 8), tenColours(), frames, 0);
}

quint32 crc32Of(const QByteArray &bytes)
{
    quint32 crc = 0xffffffff;
    for (const char c : bytes) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// A real 2x2 PNG whose header says it is of size; its chunk's checksum made right again, so
// that only the size lies.
QByteArray pngClaiming(QSize size)
{
    QByteArray bytes = pngOf(gradient(QSize(2, 2)));
    qToBigEndian<quint32>(quint32(size.width()), bytes.data() + 16);
    qToBigEndian<quint32>(quint32(size.height()), bytes.data() + 20);
    qToBigEndian<quint32>(crc32Of(bytes.mid(12, 17)), bytes.data() + 29);
    return bytes;
}

// Frames of size, each of one colour: a few kilobytes that decode to size x frames pixels.
QByteArray gifBomb(QSize size, int frames)
{
    QList<GifFixtureFrame> specs;
    const qsizetype pixels = qsizetype(size.width()) * size.height();
    for (int i = 0; i < frames; ++i)
        specs.append({ QRect(QPoint(0, 0), size), QByteArray(pixels, char(i % 2)), {}, 1, 10 });
    return makeGif(size, { Red, Blue }, specs, 0);
}

QByteArray manyFrames(int frames)
{
    QList<GifFixtureFrame> specs;
    for (int i = 0; i < frames; ++i)
        specs.append({ QRect(0, 0, 1, 1), QByteArray(1, char(i % 2)), {}, 1, 1 });
    return makeGif(QSize(1, 1), { Red, Blue }, specs, 0);
}

// The same animation as an animated WebP.
QByteArray asWebp(const QByteArray &picture)
{
    QString error;
    const AnimationRead read = readAnimation(picture);
    if (!read.animation)
        return {};
    return writeAnimation(*read.animation, "webp"_L1, EncodeOptions(), error)
        .value_or(QByteArray());
}

Animation readBack(const FittedPicture &fitted)
{
    const AnimationRead read = readAnimation(fitted.bytes);
    if (!read.animation)
        qWarning("the fitted picture does not read back: %s", qPrintable(read.error));
    return read.animation.value_or(Animation());
}

} // namespace

class TestPictureFit : public QObject
{
    Q_OBJECT

private slots:
    void limitsAreMet_data();
    void limitsAreMet();
    void disposalAndTransparencyKept();
    void framesDroppedEvenly();
    void squarePaddedWithTransparency();
    void pastTheByteCapIsRefused();
    void pastTheByteCapAtItsShownSize();
    void hostilePicturesStopEarly_data();
    void hostilePicturesStopEarly();
};

void TestPictureFit::limitsAreMet_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<FitLimits>("limits");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("frames");
    QTest::addColumn<qint64>("totalMs");

    const QList<QLatin1StringView> pngGif { "png"_L1, "gif"_L1 };
    const QByteArray small = pngOf(gradient(QSize(32, 32)));
    QTest::newRow("fits already: its own bytes")
        << small << limitsOf(pngGif, 64 * 1024, QSize(128, 128), 0, true, 32) << false << u"png"_s
        << QSize(32, 32) << 1 << qint64(0);
    QTest::newRow("bytes over the cap: fewer colours")
        << pngOf(noise(QSize(48, 48))) << limitsOf(pngGif, 4000) << true << u"png"_s
        << QSize(48, 48) << 1 << qint64(0);
    QTest::newRow("wider than the cap: scaled, the aspect kept")
        << pngOf(gradient(QSize(300, 150))) << limitsOf(pngGif, 0, QSize(128, 128)) << true
        << u"png"_s << QSize(128, 64) << 1 << qint64(0);
    QTest::newRow("more pixels than the cap")
        << pngOf(gradient(QSize(200, 100))) << limitsOf(pngGif, 0, {}, 5000) << true << u"png"_s
        << QSize(100, 50) << 1 << qint64(0);
    QTest::newRow("square wanted: padded")
        << pngOf(gradient(QSize(60, 30))) << limitsOf(pngGif, 0, QSize(128, 128), 0, true) << true
        << u"png"_s << QSize(60, 60) << 1 << qint64(0);
    QTest::newRow("square and too large: the square's side within the cap")
        << pngOf(gradient(QSize(300, 100))) << limitsOf(pngGif, 0, QSize(100, 100), 0, true) << true
        << u"png"_s << QSize(100, 100) << 1 << qint64(0);
    QTest::newRow("smaller than the cap: never scaled up")
        << pngOf(gradient(QSize(16, 8))) << limitsOf(pngGif, 0, QSize(128, 128), 0, true) << true
        << u"png"_s << QSize(16, 16) << 1 << qint64(0);
    QTest::newRow("a type not taken: BMP as PNG")
        << bmpOf(gradient(QSize(20, 20))) << limitsOf(pngGif) << true << u"png"_s << QSize(20, 20)
        << 1 << qint64(0);
    QTest::newRow("an animated GIF scaled stays an animated GIF")
        << disposingGif() << limitsOf(pngGif, 0, QSize(20, 20)) << true << u"gif"_s << QSize(20, 20)
        << 3 << qint64(600);
    QTest::newRow("an animated GIF for a target of WebP only")
        << disposingGif() << limitsOf({ "webp"_L1 }) << true << u"webp"_s << QSize(40, 40) << 3
        << qint64(600);
    // Mattermost decodes WebP, but only the first frame of one.
    FitLimits gifMoves = limitsOf({ "png"_L1, "gif"_L1, "jpg"_L1, "webp"_L1 });
    gifMoves.animatedTypes = { "gif"_L1 };
    QTest::newRow("an animated WebP where only GIFs move: a GIF")
        << asWebp(disposingGif()) << gifMoves << true << u"gif"_s << QSize(40, 40) << 3
        << qint64(600);
    QTest::newRow("past the frame cap: fewer frames, the same time")
        << tenFrameGif() << limitsOf(pngGif, 0, {}, 0, false, 4) << true << u"gif"_s << QSize(8, 8)
        << 4 << qint64(550);
}

void TestPictureFit::limitsAreMet()
{
    QFETCH(QByteArray, picture);
    QFETCH(FitLimits, limits);
    QFETCH(bool, changed);
    QFETCH(QString, type);
    QFETCH(QSize, size);
    QFETCH(int, frames);
    QFETCH(qint64, totalMs);

    const FittedPicture fitted = fitPicture(picture, limits);
    QVERIFY2(fitted.fitted, qPrintable(fitted.reason));
    QCOMPARE(fitted.changed, changed);
    QCOMPARE(QString(fitted.type), type);
    QCOMPARE(fitted.size, size);
    if (!changed)
        QCOMPARE(fitted.bytes, picture);
    if (limits.maxBytes > 0)
        QVERIFY2(fitted.bytes.size() <= limits.maxBytes,
            qPrintable(QString::number(fitted.bytes.size())));

    // As the target reads it: its type by content, its canvas, frames and time.
    const Animation read = readBack(fitted);
    QCOMPARE(QString(read.type), type);
    QCOMPARE(read.canvas, size);
    QCOMPARE(read.frames.size(), frames);
    QCOMPARE(read.totalMs(), totalMs);
}

void TestPictureFit::disposalAndTransparencyKept()
{
    // Halved: each quarter of the 40x40 frames is a quarter of the 20x20 ones.
    const FittedPicture fitted
        = fitPicture(disposingGif(), limitsOf({ "gif"_L1 }, 0, QSize(20, 20)));
    QVERIFY2(fitted.fitted, qPrintable(fitted.reason));
    const Animation read = readBack(fitted);
    QCOMPARE(read.frames.size(), 3);
    QCOMPARE(read.loops, 0);
    QList<int> delays;
    for (const AnimationFrame &frame : read.frames)
        delays.append(frame.delayMs);
    QCOMPARE(delays, QList<int>({ 100, 200, 300 }));

    const auto at = [&](int frame, int x, int y) {
        return read.frames.at(frame).image.pixel(x, y);
    };
    QCOMPARE(at(0, 2, 2), Red);
    QCOMPARE(at(1, 2, 2), Blue);
    // The transparent index showed the red below it.
    QCOMPARE(at(1, 7, 2), Red);
    // Disposed to the background: the quarter is see-through in the third frame.
    QCOMPARE(qAlpha(at(2, 2, 2)), 0);
    QCOMPARE(qAlpha(at(2, 7, 2)), 0);
    QCOMPARE(at(2, 15, 2), Red);
    QCOMPARE(at(2, 15, 15), Yellow);
}

void TestPictureFit::framesDroppedEvenly()
{
    // Frames 1, 3, 6 and 8 of ten kept, each shown as long as it and those dropped after it.
    const FittedPicture fitted
        = fitPicture(tenFrameGif(), limitsOf({ "gif"_L1 }, 0, {}, 0, false, 4));
    QVERIFY2(fitted.fitted, qPrintable(fitted.reason));
    const Animation read = readBack(fitted);
    QList<int> delays;
    QList<QRgb> colours;
    for (const AnimationFrame &frame : read.frames) {
        delays.append(frame.delayMs);
        colours.append(frame.image.pixel(4, 4));
    }
    QCOMPARE(delays, QList<int>({ 30, 120, 130, 270 }));
    const QList<QRgb> ten = tenColours();
    QCOMPARE(colours, QList<QRgb>({ ten.at(0), ten.at(2), ten.at(5), ten.at(7) }));
}

void TestPictureFit::squarePaddedWithTransparency()
{
    QImage tall(10, 30, QImage::Format_ARGB32);
    tall.fill(Blue);
    const FittedPicture fitted
        = fitPicture(pngOf(tall), limitsOf({ "png"_L1 }, 0, QSize(64, 64), 0, true));
    QVERIFY2(fitted.fitted, qPrintable(fitted.reason));
    const QImage image = readBack(fitted).frames.value(0).image;
    QCOMPARE(image.size(), QSize(30, 30));
    // Centred: ten columns of the picture between two of ten see-through ones.
    QCOMPARE(qAlpha(image.pixel(0, 15)), 0);
    QCOMPARE(qAlpha(image.pixel(9, 15)), 0);
    QCOMPARE(image.pixel(10, 0), Blue);
    QCOMPARE(image.pixel(19, 29), Blue);
    QCOMPARE(qAlpha(image.pixel(20, 15)), 0);
}

void TestPictureFit::pastTheByteCapIsRefused()
{
    const FittedPicture fitted
        = fitPicture(pngOf(noise(QSize(128, 128))), limitsOf({ "png"_L1, "gif"_L1 }, 500));
    QVERIFY(!fitted.fitted);
    QVERIFY(fitted.overBytes);
    QVERIFY(fitted.bytes.isEmpty());
    QVERIFY2(fitted.reason.contains(u"500"_s) && !fitted.reason.contains(u'\n'),
        qPrintable(fitted.reason));
}

void TestPictureFit::pastTheByteCapAtItsShownSize()
{
    const QByteArray picture = pngOf(noise(QSize(128, 128)));
    FitLimits limits = limitsOf({ "png"_L1, "gif"_L1 }, 4000);
    QVERIFY(!fitPicture(picture, limits).fitted);
    // A server that shows it at 32x32 sees nothing of the pixels the cap would not take.
    limits.shownSize = QSize(32, 32);
    const FittedPicture fitted = fitPicture(picture, limits);
    QVERIFY2(fitted.fitted, qPrintable(fitted.reason));
    QCOMPARE(fitted.size, QSize(32, 32));
    QVERIFY(fitted.bytes.size() <= 4000);
    QCOMPARE(readBack(fitted).canvas, QSize(32, 32));
}

void TestPictureFit::hostilePicturesStopEarly_data()
{
    QTest::addColumn<QByteArray>("picture");

    QTest::newRow("a PNG lying about its size") << pngClaiming(QSize(60000, 60000));
    QTest::newRow("a PNG of zero pixels") << pngClaiming(QSize(0, 5));
    QTest::newRow("a bomb: few bytes, pixels times frames past the cap")
        << gifBomb(QSize(3000, 3000), 5);
    QTest::newRow("ten thousand frames") << manyFrames(10000);
    QTest::newRow("not a picture") << QByteArray("GIF89a and then nothing");
}

void TestPictureFit::hostilePicturesStopEarly()
{
    QFETCH(QByteArray, picture);
    AnimationLimits reading;
    reading.maxPixelsTimesFrames = qint64(32) * 1024 * 1024;
    const FittedPicture fitted
        = fitPicture(picture, limitsOf({ "png"_L1, "gif"_L1 }, 64 * 1024), reading);
    QVERIFY(!fitted.fitted);
    QVERIFY(!fitted.overBytes);
    QVERIFY(!fitted.reason.isEmpty());
    QVERIFY2(!fitted.reason.contains(u'\n'), qPrintable(fitted.reason));
}

QTEST_GUILESS_MAIN(TestPictureFit)
#include "tst_picturefit.moc"
