// SPDX-License-Identifier: GPL-3.0-or-later
// What each server takes, checked against pictures just over and just within its limits.
#include "formatregistry.h"
#include "picturebytes.h"
#include "smilepack.h"
#include "targetcheck.h"
#include "targetprofile.h"
#include "testhelpers.h"
#include "themeexport.h"
#include "themeformat.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace PictureBytes;

namespace {

struct Entry
{
    QString file;
    QString codes;
};

// A pack in dir whose entries name these files, each code list as it pastes.
SmilePack packOf(const QTemporaryDir &dir, const QList<Entry> &entries)
{
    SmilePack pack;
    pack.PackDir = dir.path() + u'/';
    for (const Entry &entry : entries) {
        SmileItem item;
        item.Path = entry.file;
        item.Value = u"0"_s;
        item.Smiles = entry.codes;
        item.PasteSmile = entry.codes.section(u' ', 0, 0);
        pack.Items.append(item);
    }
    pack.Count = qint16(pack.Items.size());
    return pack;
}

bool write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList linesFor(const QList<TargetRefusal> &refusals)
{
    QStringList lines;
    for (const TargetRefusal &refusal : refusals)
        lines.append(u"%1: %2"_s.arg(refusal.entry + 1).arg(refusalText(refusal)));
    return lines;
}

} // namespace

class TestTargetCheck : public QObject
{
    Q_OBJECT

private slots:
    void everyTargetIsKnownByName();
    void pictureLimits_data();
    void pictureLimits();
    void packCap_data();
    void packCap();
    void namesAsTheExportGivesThem();
    void picturesAreReadOncePerFile();
    void exportLeavesOutWhatTheCheckRefuses_data();
    void exportLeavesOutWhatTheCheckRefuses();
};

void TestTargetCheck::everyTargetIsKnownByName()
{
    // The six export formats first, then the servers taking emoji one at a time.
    QStringList names;
    for (const TargetProfile &target : targetProfiles()) {
        names.append(target.name);
        QCOMPARE(targetProfile(target.name), &target);
    }
    QCOMPARE(names,
        QStringList({ u"mastodon"_s, u"misskey"_s, u"pleroma"_s, u"mattermost"_s, u"slack"_s,
            u"matrix"_s, u"discord"_s, u"telegram"_s, u"signal"_s, u"whatsapp"_s }));
    QCOMPARE(targetProfile("nonesuch"_L1), nullptr);
}

void TestTargetCheck::pictureLimits_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QStringList>("lines");

    const QString plain = u":pic:"_s;
    // Mastodon: less than 256 KiB; PNG and GIF by content; pixels all told, a GIF's fewer.
    QTest::newRow("mastodon: 1 byte under 256 KiB")
        << u"mastodon"_s << png(16, 16, 262143) << plain << QStringList();
    QTest::newRow("mastodon: 256 KiB")
        << u"mastodon"_s << png(16, 16, 262144) << plain
        << QStringList { u"1: 262,144 bytes, mastodon takes 262,143 at most"_s };
    QTest::newRow("mastodon: a WebP")
        << u"mastodon"_s << webp(16, 16) << plain
        << QStringList { u"1: a webp picture, mastodon takes png, gif only"_s };
    QTest::newRow("mastodon: PNG pixels")
        << u"mastodon"_s << png(7681, 4320) << plain
        << QStringList { u"1: 33,181,920 pixels, mastodon takes 33,177,600 at most"_s };
    QTest::newRow("mastodon: a GIF of those pixels a PNG may have")
        << u"mastodon"_s << gif(3841, 2160, 1) << plain
        << QStringList { u"1: 8,296,560 pixels, mastodon takes 8,294,400 at most"_s };
    QTest::newRow("mastodon: text named .png")
        << u"mastodon"_s << QByteArray("no picture at all") << plain
        << QStringList { u"1: not a picture, mastodon takes png, gif only"_s };
    // Mattermost: 512 KiB at most, 1028 pixels across and down, 32 frames.
    QTest::newRow("mattermost: 512 KiB")
        << u"mattermost"_s << png(16, 16, 524288) << plain << QStringList();
    QTest::newRow("mattermost: a byte more")
        << u"mattermost"_s << png(16, 16, 524289) << plain
        << QStringList { u"1: 524,289 bytes, mattermost takes 524,288 at most"_s };
    QTest::newRow("mattermost: across and down")
        << u"mattermost"_s << png(1029, 1030) << plain
        << QStringList { u"1: 1,029 pixels across, mattermost takes 1,028 at most"_s,
               u"1: 1,030 pixels down, mattermost takes 1,028 at most"_s };
    QTest::newRow("mattermost: 32 frames")
        << u"mattermost"_s << gif(8, 8, 32) << plain << QStringList();
    QTest::newRow("mattermost: 33 frames")
        << u"mattermost"_s << gif(8, 8, 33) << plain
        << QStringList { u"1: 33 frames, mattermost takes 32 at most"_s };
    QTest::newRow("mattermost: an APNG, decoded as its first frame")
        << u"mattermost"_s << png(8, 8, 0, 40) << plain
        << QStringList { u"1: an animated png picture, mattermost shows only its first frame"_s };
    QTest::newRow("mattermost: its own emoji's name")
        << u"mattermost"_s << png(8, 8) << u":smile:"_s
        << QStringList {
               u"1: smile is a name mattermost keeps for its own emoji; exported as pic"_s
           };
    QTest::newRow("mattermost: its own name in other letter case")
        << u"mattermost"_s << png(8, 8) << u":Wink: :mine:"_s
        << QStringList {
               u"1: wink is a name mattermost keeps for its own emoji; exported as mine"_s
           };
    // Slack: 128x128 and 64 KiB.
    QTest::newRow("slack: 128x128, 64 KiB")
        << u"slack"_s << png(128, 128, 65536) << plain << QStringList();
    QTest::newRow("slack: 129 across, a byte over")
        << u"slack"_s << png(129, 128, 65537) << plain
        << QStringList { u"1: 65,537 bytes, slack takes 65,536 at most"_s,
               u"1: 129 pixels across, slack takes 128 at most"_s };
    // Servers without a picture limit of their own take what the others refuse.
    QTest::newRow("misskey: anything")
        << u"misskey"_s << gif(5000, 5000, 500) << plain << QStringList();
    QTest::newRow("pleroma: anything")
        << u"pleroma"_s << png(9000, 9000, 600000) << plain << QStringList();
    QTest::newRow("matrix: a picture of any size")
        << u"matrix"_s << png(4000, 10) << plain << QStringList();
    // Discord: 256 KiB at most of PNG, JPEG, GIF or WebP.
    QTest::newRow("discord: 256 KiB")
        << u"discord"_s << png(16, 16, 262144) << plain << QStringList();
    QTest::newRow("discord: a byte over")
        << u"discord"_s << webp(16, 16, 262146) << plain
        << QStringList { u"1: 262,146 bytes, discord takes 262,144 at most"_s };
    // A BMP goes out as PNG where the server takes that; its type is no refusal.
    QTest::newRow("discord: a BMP, converted")
        << u"discord"_s << QByteArray("BM").append(QByteArray(24, '\x01')) << plain
        << QStringList();
    // Telegram: 100x100 exactly, PNG or WebP.
    QTest::newRow("telegram: 100x100") << u"telegram"_s << webp(100, 100) << plain << QStringList();
    QTest::newRow("telegram: smaller")
        << u"telegram"_s << png(64, 64) << plain
        << QStringList { u"1: 64x64 pixels, telegram takes 100x100 only"_s };
    QTest::newRow("telegram: a GIF")
        << u"telegram"_s << gif(100, 100, 1) << plain
        << QStringList { u"1: a gif picture, telegram takes webp, png only"_s };
    // Signal: 512x512 at most, 300 KiB.
    QTest::newRow("signal: over both")
        << u"signal"_s << png(512, 513, 307201) << plain
        << QStringList { u"1: 307,201 bytes, signal takes 307,200 at most"_s,
               u"1: 513 pixels down, signal takes 512 at most"_s };
    // WhatsApp: WebP of exactly 512x512, 100 KB still and 500 KB animated.
    QTest::newRow("whatsapp: still at its cap")
        << u"whatsapp"_s << webp(512, 512, 102400) << plain << QStringList();
    QTest::newRow("whatsapp: still over")
        << u"whatsapp"_s << webp(512, 512, 102402) << plain
        << QStringList { u"1: 102,402 bytes, whatsapp takes 102,400 at most"_s };
    QTest::newRow("whatsapp: animated, as large as a still may not be")
        << u"whatsapp"_s << animatedWebp(512, 512, 12, 300000) << plain << QStringList();
    QTest::newRow("whatsapp: animated over")
        << u"whatsapp"_s << animatedWebp(512, 512, 12, 512002) << plain
        << QStringList { u"1: 512,002 bytes, whatsapp takes 512,000 at most"_s };
    QTest::newRow("whatsapp: not square")
        << u"whatsapp"_s << webp(512, 384) << plain
        << QStringList { u"1: 512x384 pixels, whatsapp takes 512x512 only"_s };
}

void TestTargetCheck::pictureLimits()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, picture);
    QFETCH(QString, codes);
    QFETCH(QStringList, lines);

    QTemporaryDir dir;
    QVERIFY(write(dir, u"pic.png"_s, picture));
    const TargetProfile *profile = targetProfile(QLatin1StringView(target.toLatin1()));
    QVERIFY(profile);
    PictureFactsCache cache;
    const QList<TargetRefusal> refusals
        = checkForTargets(packOf(dir, { { u"pic.png"_s, codes } }), { profile }, cache);
    QCOMPARE(linesFor(refusals), lines);
}

void TestTargetCheck::packCap_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<int>("cap");

    QTest::newRow("matrix, one pack event") << u"matrix"_s << png(32, 32) << 400;
    QTest::newRow("telegram") << u"telegram"_s << png(100, 100) << 200;
    QTest::newRow("signal") << u"signal"_s << webp(512, 512) << 200;
    QTest::newRow("whatsapp") << u"whatsapp"_s << webp(512, 512) << 30;
}

void TestTargetCheck::packCap()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, picture);
    QFETCH(int, cap);

    QTemporaryDir dir;
    QVERIFY(write(dir, u"pic.png"_s, picture));
    const TargetProfile *profile = targetProfile(QLatin1StringView(target.toLatin1()));
    // An entry the target refuses for its picture takes no place in its pack.
    QVERIFY(write(dir, u"other.txt"_s, "not a picture"));
    QList<Entry> entries { { u"other.txt"_s, u":other:"_s } };
    for (int n = 1; n <= cap; ++n)
        entries.append({ u"pic.png"_s, u":e%1:"_s.arg(n) });
    PictureFactsCache cache;
    QCOMPARE(checkForTargets(packOf(dir, entries), { profile }, cache).size(), 1);

    entries.append({ u"pic.png"_s, u":past1:"_s });
    entries.append({ u"pic.png"_s, u":past2:"_s });
    const QList<TargetRefusal> refusals = checkForTargets(packOf(dir, entries), { profile }, cache);
    QCOMPARE(refusals.size(), 2);
    QCOMPARE(refusals.at(0).entry, 0);
    // Said once, at the first entry past the cap, with how many there are.
    const TargetRefusal &past = refusals.at(1);
    QCOMPARE(past.kind, TargetRefusal::Kind::PerPack);
    QCOMPARE(past.entry, qsizetype(cap) + 1);
    QCOMPARE(refusalText(past),
        u"%1 emoji, %2 takes %3 a pack at most: this one and those after it are past that"_s
            .arg(cap + 2)
            .arg(target)
            .arg(cap));
}

void TestTargetCheck::namesAsTheExportGivesThem()
{
    // The name given in place of one Mattermost keeps follows the export's namer: unique over
    // the pack, the file's name when no code fits, and no name for an entry the export leaves
    // out. One of too many frames the export writes all the same (to be fitted), named.
    QTemporaryDir dir;
    QVERIFY(write(dir, u"smile.png"_s, png(8, 8)));
    QVERIFY(write(dir, u"smile.gif"_s, gif(8, 8, 40)));
    QVERIFY(write(dir, u"huge.png"_s, png(2000, 8)));
    const SmilePack pack = packOf(dir,
        { { u"smile.png"_s, u":smile_2: :-)"_s }, { u"smile.gif"_s, u":-("_s },
            { u"huge.png"_s, u":smile:"_s }, { u"smile.png"_s, u":smile: :)"_s },
            { u"smile.png"_s, u":heart: ;)"_s } });
    PictureFactsCache cache;
    const QList<TargetRefusal> refusals = checkForTargets(
        pack, { targetProfile("mattermost"_L1), targetProfile("slack"_L1) }, cache);
    QCOMPARE(linesFor(refusals),
        QStringList({ u"2: 40 frames, mattermost takes 32 at most"_s,
            u"3: 2,000 pixels across, mattermost takes 1,028 at most"_s,
            u"3: 2,000 pixels across, slack takes 128 at most"_s,
            u"4: smile is a name mattermost keeps for its own emoji; exported as smile_4"_s,
            u"5: heart is a name mattermost keeps for its own emoji; exported as smile_5"_s }));
}

void TestTargetCheck::picturesAreReadOncePerFile()
{
    QTemporaryDir dir;
    QVERIFY(write(dir, u"pic.png"_s, png(8, 8)));
    const SmilePack pack = packOf(dir, { { u"pic.png"_s, u":a:"_s }, { u"PIC.PNG"_s, u":b:"_s } });
    PictureFactsCache cache;
    QVERIFY(checkForTargets(pack, { targetProfile("telegram"_L1) }, cache).size() == 2);
    // The cache, not the file, answers from now on: a file changed behind it is not read again.
    QVERIFY(write(dir, u"pic.png"_s, png(100, 100)));
    QCOMPARE(checkForTargets(pack, { targetProfile("telegram"_L1) }, cache).size(), 2);
    PictureFactsCache fresh;
    QCOMPARE(checkForTargets(pack, { targetProfile("telegram"_L1) }, fresh).size(), 0);
}

void TestTargetCheck::exportLeavesOutWhatTheCheckRefuses_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("refusedCount");
    // Mastodon: the heavy one, the WebP and the two of too many pixels; Mattermost and Slack:
    // the heavy one and the three too wide.
    const QHash<QString, int> counts { { u"mastodon"_s, 4 }, { u"mattermost"_s, 4 },
        { u"slack"_s, 4 } };
    for (const ThemeFormat *format : themeFormats()) {
        if (format->targetProfile())
            QTest::newRow(format->name().data())
                << QString(format->name()) << counts.value(format->name());
    }
}

void TestTargetCheck::exportLeavesOutWhatTheCheckRefuses()
{
    // The export and the check read one table: the entries one leaves out for their picture
    // are those the other refuses for its type, bytes or pixels.
    QFETCH(QString, format);
    QFETCH(int, refusedCount);
    QTemporaryDir dir;
    const QList<std::pair<QString, QByteArray>> pictures { { u"ok.png"_s, png(64, 64) },
        { u"heavy.png"_s, png(64, 64, 600000) }, { u"wide.png"_s, png(1100, 20) },
        { u"huge.png"_s, png(8000, 5000) }, { u"huge.gif"_s, gif(3000, 3000, 1) },
        { u"still.webp"_s, webp(64, 64) }, { u"edge.png"_s, png(128, 128, 65536) } };
    QList<Entry> entries;
    for (const auto &[name, bytes] : pictures) {
        QVERIFY(write(dir, name, bytes));
        entries.append({ name, u":"_s + QString(name).replace(u'.', u'_') + u':' });
    }
    const SmilePack pack = packOf(dir, entries);
    const ThemeFormat &theme = *themeFormat(format);
    PictureFactsCache cache;
    QSet<qsizetype> refused;
    for (const TargetRefusal &refusal : checkForTargets(pack, { theme.targetProfile() }, cache)) {
        using Kind = TargetRefusal::Kind;
        if (refusal.kind == Kind::Type || refusal.kind == Kind::Bytes
            || refusal.kind == Kind::Across || refusal.kind == Kind::Down
            || refusal.kind == Kind::Pixels)
            refused.insert(refusal.entry);
    }
    const ExportResult result = exportPack(pack, theme, dir.filePath(u"out"_s), false);
    QVERIFY(!result.error);
    QSet<qsizetype> leftOut;
    for (const ThemeWarning &warning : result.warnings) {
        using Kind = ThemeWarning::Kind;
        if (warning.kind == Kind::TypeRefused || warning.kind == Kind::BytesOverCap
            || warning.kind == Kind::PixelsOverCap)
            leftOut.insert(warning.values.first().toInt() - 1);
    }
    QCOMPARE(leftOut, refused);
    QCOMPARE(refused.size(), refusedCount);
}

QTEST_GUILESS_MAIN(TestTargetCheck)
#include "tst_targetcheck.moc"
