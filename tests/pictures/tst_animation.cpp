// SPDX-License-Identifier: GPL-3.0-or-later
// Animations read as a viewer shows them, and written back with their frames and times.
#include "animation.h"
#include "picturefixtures.h"

#include <QBuffer>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb Red = 0xffff0000, Blue = 0xff0000ff, Green = 0xff00ff00, Yellow = 0xffffff00;

// Four frames on a 4x4 canvas: every disposal, a transparent index, a local table, an
// interlaced frame and one that runs past the canvas.
QByteArray composedGif()
{
    const QList<QRgb> global { Red, Blue, 0xff000000, Yellow };
    QList<GifFixtureFrame> frames;
    frames.append({ QRect(0, 0, 4, 4), QByteArray(16, 0), {}, 1, 10 });
    frames.append({ QRect(0, 0, 2, 2), QByteArray("\x01\x01\x01\x02", 4), {}, 2, 20, 2 });
    frames.append({ QRect(3, 0, 1, 4), QByteArray("\x00\x01\x00\x01", 4), { Green, 0xff000000 }, 3,
        30, 1, true });
    frames.append({ QRect(2, 2, 3, 3), QByteArray(9, 3), {}, 0, 40 });
    return makeGif(QSize(4, 4), global, frames, 2);
}

QImage filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Four frames: the still image as the first, blending over, and each disposal.
QByteArray composedApng()
{
    QList<ApngFixtureFrame> frames;
    frames.append({ filled(QSize(4, 4), Red), QPoint(0, 0), 100, 0, 0 });
    frames.append({ filled(QSize(2, 2), qRgba(0, 0, 255, 128)), QPoint(1, 1), 200, 1, 1 });
    frames.append({ filled(QSize(1, 1), Green), QPoint(0, 0), 300, 2, 0 });
    frames.append({ filled(QSize(1, 1), 0), QPoint(3, 3), 400, 0, 0 });
    return makeApng(QSize(4, 4), frames, 2);
}

QByteArray animatedWebp()
{
    QString error;
    return writeAnimation(movingSquare(QSize(6, 6), { 70, 130, 250, 50 }, 0), "webp"_L1, {}, error)
        .value_or(QByteArray());
}

QByteArray fixture(const QString &name)
{
    if (name == "gif"_L1)
        return composedGif();
    if (name == "apng"_L1)
        return composedApng();
    return animatedWebp();
}

// Fully transparent pixels compare as one, whatever colour an encoder left under them.
QRgb shown(QRgb pixel)
{
    return qAlpha(pixel) == 0 ? 0u : pixel;
}

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2
        && std::abs(qBlue(a) - qBlue(b)) <= 2 && std::abs(qAlpha(a) - qAlpha(b)) <= 2;
}

QString differences(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return u"sizes differ"_s;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!near(shown(a.pixel(x, y)), shown(b.pixel(x, y))))
                return u"(%1,%2): %3 against %4"_s.arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16)
                    .arg(b.pixel(x, y), 8, 16);
        }
    }
    return {};
}

} // namespace

class TestAnimation : public QObject
{
    Q_OBJECT

private slots:
    void composed_data();
    void composed();
    void framesAndTimes_data();
    void framesAndTimes();
    void writtenBack_data();
    void writtenBack();
    void gifDelaysKeepTheTotal();
    void stills_data();
    void stills();
    void pngPalette_data();
    void pngPalette();
    void qtTypes_data();
    void qtTypes();
};

void TestAnimation::composed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("frame");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("expected");

    const QByteArray gif = composedGif();
    QTest::newRow("gif: the first frame") << gif << 0 << QPoint(2, 2) << Red;
    QTest::newRow("gif: a drawn pixel") << gif << 1 << QPoint(0, 0) << Blue;
    QTest::newRow("gif: the transparent index shows what is below")
        << gif << 1 << QPoint(1, 1) << Red;
    QTest::newRow("gif: disposal to background clears") << gif << 2 << QPoint(1, 1) << 0u;
    QTest::newRow("gif: a local colour table") << gif << 2 << QPoint(3, 0) << Green;
    QTest::newRow("gif: interlaced rows in their places") << gif << 2 << QPoint(3, 2) << Green;
    QTest::newRow("gif: interlaced row between them") << gif << 2 << QPoint(3, 1) << Red;
    QTest::newRow("gif: disposal to previous restores") << gif << 3 << QPoint(3, 0) << Red;
    QTest::newRow("gif: a frame past the canvas is clipped") << gif << 3 << QPoint(3, 3) << Yellow;
    QTest::newRow("gif: and does not wrap to the next row") << gif << 3 << QPoint(0, 3) << Red;

    const QByteArray apng = composedApng();
    QTest::newRow("apng: the still image is the first frame") << apng << 0 << QPoint(2, 2) << Red;
    QTest::newRow("apng: blended over") << apng << 1 << QPoint(1, 1) << qRgb(127, 0, 128);
    QTest::newRow("apng: outside the frame") << apng << 1 << QPoint(0, 0) << Red;
    QTest::newRow("apng: disposal to background clears") << apng << 2 << QPoint(1, 1) << 0u;
    QTest::newRow("apng: drawn") << apng << 2 << QPoint(0, 0) << Green;
    QTest::newRow("apng: disposal to previous restores") << apng << 3 << QPoint(0, 0) << Red;
    QTest::newRow("apng: a source frame replaces with transparency")
        << apng << 3 << QPoint(3, 3) << 0u;
}

void TestAnimation::composed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, frame);
    QFETCH(QPoint, at);
    QFETCH(QRgb, expected);

    const AnimationRead read = readAnimation(bytes);
    QVERIFY2(read.animation, qPrintable(read.error));
    QCOMPARE(read.animation->frames.size(), 4);
    const QImage &image = read.animation->frames.at(frame).image;
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(4, 4));
    const QRgb pixel = shown(image.pixel(at));
    QVERIFY2(near(pixel, expected),
        qPrintable(u"%1 where %2 was expected"_s.arg(pixel, 8, 16).arg(expected, 8, 16)));
}

void TestAnimation::framesAndTimes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("frames");
    QTest::addColumn<qint64>("totalMs");
    QTest::addColumn<int>("loops");

    QTest::newRow("gif") << composedGif() << u"gif"_s << 4 << qint64(1000) << 3;
    QTest::newRow("apng") << composedApng() << u"png"_s << 4 << qint64(1000) << 2;
    QTest::newRow("webp") << animatedWebp() << u"webp"_s << 4 << qint64(500) << 0;
    QTest::newRow("gif without a loop extension plays once") << makeGif(QSize(1, 1), { Red, Blue },
        { { QRect(0, 0, 1, 1), QByteArray(1, 0), {}, 0, 5 },
            { QRect(0, 0, 1, 1), QByteArray(1, 1), {}, 0, 5 } })
                                                             << u"gif"_s << 2 << qint64(100) << 1;
}

void TestAnimation::framesAndTimes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, type);
    QFETCH(int, frames);
    QFETCH(qint64, totalMs);
    QFETCH(int, loops);

    const AnimationRead read = readAnimation(bytes);
    QVERIFY2(read.animation, qPrintable(read.error));
    QCOMPARE(QString(read.animation->type), type);
    QCOMPARE(read.animation->frames.size(), frames);
    QCOMPARE(read.animation->totalMs(), totalMs);
    QCOMPARE(read.animation->loops, loops);
}

void TestAnimation::writtenBack_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("type");

    QTest::newRow("gif as gif") << u"gif"_s << u"gif"_s;
    QTest::newRow("apng as png") << u"apng"_s << u"png"_s;
    QTest::newRow("webp as webp") << u"webp"_s << u"webp"_s;
    QTest::newRow("apng as gif") << u"apng"_s << u"gif"_s;
    QTest::newRow("gif as webp") << u"gif"_s << u"webp"_s;
    QTest::newRow("webp as png") << u"webp"_s << u"png"_s;
}

void TestAnimation::writtenBack()
{
    QFETCH(QString, source);
    QFETCH(QString, type);

    const AnimationRead first = readAnimation(fixture(source));
    QVERIFY2(first.animation, qPrintable(first.error));
    QString error;
    const std::optional<QByteArray> bytes
        = writeAnimation(*first.animation, QLatin1StringView(type.toLatin1()), {}, error);
    QVERIFY2(bytes, qPrintable(error));
    const AnimationRead again = readAnimation(*bytes);
    QVERIFY2(again.animation, qPrintable(again.error));

    QCOMPARE(QString(again.animation->type), type);
    QCOMPARE(again.animation->canvas, first.animation->canvas);
    QCOMPARE(again.animation->frames.size(), first.animation->frames.size());
    QCOMPARE(again.animation->totalMs(), first.animation->totalMs());
    QCOMPARE(again.animation->loops, first.animation->loops);
    for (qsizetype i = 0; i < first.animation->frames.size(); ++i) {
        QCOMPARE(again.animation->frames.at(i).delayMs, first.animation->frames.at(i).delayMs);
        const QString diff
            = differences(again.animation->frames.at(i).image, first.animation->frames.at(i).image);
        QVERIFY2(diff.isEmpty(), qPrintable(u"frame %1: %2"_s.arg(i).arg(diff)));
    }
}

void TestAnimation::gifDelaysKeepTheTotal()
{
    // Rounded one by one, three frames of 33 ms would last 90 ms.
    const Animation animation = movingSquare(QSize(4, 4), { 33, 33, 34, 33, 33, 34 }, 0);
    QString error;
    const std::optional<QByteArray> bytes = writeAnimation(animation, "gif"_L1, {}, error);
    QVERIFY2(bytes, qPrintable(error));
    const AnimationRead read = readAnimation(*bytes);
    QVERIFY2(read.animation, qPrintable(read.error));
    QCOMPARE(read.animation->totalMs(), qint64(200));
    QList<int> delays;
    for (const AnimationFrame &frame : read.animation->frames)
        delays.append(frame.delayMs);
    QCOMPARE(delays, QList<int>({ 30, 40, 30, 30, 40, 30 }));
}

void TestAnimation::stills_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("animationMark"); // what only an animated file holds

    QTest::newRow("gif") << u"gif"_s << QByteArray("NETSCAPE2.0");
    QTest::newRow("png") << u"png"_s << QByteArray("acTL");
    QTest::newRow("webp") << u"webp"_s << QByteArray("ANIM");
}

void TestAnimation::stills()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, animationMark);

    Animation still = movingSquare(QSize(5, 3), { 500 }, 0);
    QString error;
    const std::optional<QByteArray> bytes
        = writeAnimation(still, QLatin1StringView(type.toLatin1()), {}, error);
    QVERIFY2(bytes, qPrintable(error));
    QVERIFY(!bytes->contains(animationMark));
    const AnimationRead read = readAnimation(*bytes);
    QVERIFY2(read.animation, qPrintable(read.error));
    QCOMPARE(read.animation->frames.size(), 1);
    const QString diff
        = differences(read.animation->frames.first().image, still.frames.first().image);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestAnimation::pngPalette_data()
{
    QTest::addColumn<int>("colours"); // in the picture
    QTest::addColumn<int>("maxColours");
    QTest::addColumn<int>("colourType"); // as IHDR says
    QTest::addColumn<bool>("exact");
    QTest::addColumn<int>("readBack"); // the most colours read back

    QTest::newRow("few colours: a palette, no loss") << 200 << 256 << 3 << true << 201;
    QTest::newRow("many colours: kept whole") << 4096 << 256 << 6 << true << 4097;
    QTest::newRow("many colours, capped: quantised") << 4096 << 16 << 3 << false << 16;
}

void TestAnimation::pngPalette()
{
    QFETCH(int, colours);
    QFETCH(int, maxColours);
    QFETCH(int, colourType);
    QFETCH(bool, exact);
    QFETCH(int, readBack);

    QImage image(64, 64, QImage::Format_ARGB32);
    for (int i = 0; i < 64 * 64; ++i) {
        const int c = i % colours;
        // A transparent corner, so that the palette keeps alpha too.
        image.setPixel(i % 64, i / 64, i < 64 ? 0u : qRgb(c % 64 * 4, c / 64 * 4, 90));
    }
    Animation still;
    still.canvas = image.size();
    still.frames.append({ image, 0 });
    EncodeOptions options;
    options.maxColours = maxColours;
    QString error;
    const std::optional<QByteArray> bytes = writeAnimation(still, "png"_L1, options, error);
    QVERIFY2(bytes, qPrintable(error));
    QCOMPARE(int(bytes->at(25)), colourType);
    const AnimationRead read = readAnimation(*bytes);
    QVERIFY2(read.animation, qPrintable(read.error));
    const QImage back = read.animation->frames.first().image;
    QCOMPARE(shown(back.pixel(0, 0)), 0u);
    QSet<QRgb> seen;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            seen.insert(back.pixel(x, y));
    }
    QVERIFY2(seen.size() <= readBack, qPrintable(QString::number(seen.size())));
    QCOMPARE(differences(back, image).isEmpty(), exact);
}

void TestAnimation::qtTypes_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("type");

    QTest::newRow("jpeg") << QByteArray("JPEG") << u"jpg"_s;
    QTest::newRow("bmp") << QByteArray("BMP") << u"bmp"_s;
}

void TestAnimation::qtTypes()
{
    QFETCH(QByteArray, format);
    QFETCH(QString, type);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(filled(QSize(7, 5), Green).save(&buffer, format.constData()));
    const AnimationRead read = readAnimation(bytes);
    QVERIFY2(read.animation, qPrintable(read.error));
    QCOMPARE(QString(read.animation->type), type);
    QCOMPARE(read.animation->canvas, QSize(7, 5));
    QCOMPARE(read.animation->frames.first().image.format(), QImage::Format_ARGB32);
    QVERIFY(near(read.animation->frames.first().image.pixel(3, 2), Green));
}

QTEST_GUILESS_MAIN(TestAnimation)
#include "tst_animation.moc"
