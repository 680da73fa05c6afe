// SPDX-License-Identifier: GPL-3.0-or-later
#include "animation.h"
#include "archivemaking.h"
#include "emojinames.h"
#include "emojipacksyaml.h"
#include "formatregistry.h"
#include "formatstestdata.h"
#include "picturefitting.h"
#include "picturefixtures.h"
#include "picturesize.h"
#include "pngconversion.h"
#include "targetprofile.h"
#include "themeexport.h"
#include "themeformat.h"
#include "themeimport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// An emoji as a server's own importer takes it.
struct Taken
{
    QString name;
    QByteArray picture;
    QStringList aliases;
};

using Archive = QMap<QString, QByteArray>;

bool matches(const QString &pattern, const QString &text)
{
    return QRegularExpression(u"\\A(?:"_s + pattern + u")\\z"_s).match(text).hasMatch();
}

bool startsLike(const QByteArray &bytes, std::initializer_list<const char *> magics)
{
    return std::any_of(
        magics.begin(), magics.end(), [&](const char *m) { return bytes.startsWith(m); });
}

// lib/mastodon/cli/emoji.rb (import) and app/models/custom_emoji.rb: entries ending in .png or
// .gif, "._" skipped, the shortcode \A[a-zA-Z0-9_]{2,}\z of at most 128, a shortcode there
// already (letter case ignored) skipped, the image less than 256 KiB and PNG, GIF or WebP.
QList<Taken> mastodonTakes(const Archive &archive, QString &error)
{
    QList<Taken> taken;
    QSet<QString> seen;
    for (auto it = archive.begin(); it != archive.end(); ++it) {
        const QString base = QFileInfo(it.key()).fileName();
        if (it.key().endsWith(u'/') || base.startsWith(u"._"_s)
            || !(base.endsWith(u".png"_s) || base.endsWith(u".gif"_s))) {
            error += u"not an emoji: "_s + it.key() + u'\n';
            continue;
        }
        const QString code = base.chopped(4);
        if (!matches(u"[a-zA-Z0-9_]{2,}"_s, code) || code.size() > 128)
            error += u"shortcode refused: "_s + code + u'\n';
        if (seen.contains(code.toLower()))
            error += u"shortcode taken: "_s + code + u'\n';
        seen.insert(code.toLower());
        if (it.value().size() >= 262144 || !startsLike(it.value(), { "\x89PNG", "GIF8", "RIFF" }))
            error += u"image refused: "_s + it.key() + u'\n';
        taken.append({ code, it.value(), {} });
    }
    return taken;
}

// ImportCustomEmojisProcessorService.ts: meta.json at the root, records with downloaded true,
// fileName ^[a-zA-Z0-9_]+(\.[a-zA-Z0-9]+)*$, name ^[a-zA-Z0-9_]+$; the same name replaces.
QList<Taken> misskeyTakes(const Archive &archive, QString &error)
{
    const QJsonObject meta = QJsonDocument::fromJson(archive.value(u"meta.json"_s)).object();
    QList<Taken> taken;
    QSet<QString> names;
    for (const QJsonValue &value : meta.value(u"emojis"_s).toArray()) {
        const QJsonObject record = value.toObject();
        const QJsonObject emoji = record.value(u"emoji"_s).toObject();
        const QString file = record.value(u"fileName"_s).toString();
        const QString name = emoji.value(u"name"_s).toString();
        if (!record.value(u"downloaded"_s).toBool())
            error += u"not downloaded: "_s + name + u'\n';
        if (!matches(u"[a-zA-Z0-9_]+(\\.[a-zA-Z0-9]+)*"_s, file) || !archive.contains(file))
            error += u"file refused: "_s + file + u'\n';
        if (!matches(u"[a-zA-Z0-9_]+"_s, name) || name.size() > 128 || names.contains(name))
            error += u"name refused or twice: "_s + name + u'\n';
        names.insert(name);
        QStringList aliases;
        for (const QJsonValue &alias : emoji.value(u"aliases"_s).toArray())
            aliases.append(alias.toString());
        taken.append({ name, archive.value(file), aliases });
    }
    if (meta.value(u"metaVersion"_s).toInt() != 2)
        error += u"no metaVersion 2\n"_s;
    return taken;
}

// lib/pleroma/emoji/pack.ex: pack.json at the root, "files" a map of name to file; the names
// other servers take when they fetch a shared pack: [A-Za-z0-9_-].
QList<Taken> pleromaTakes(const Archive &archive, QString &error)
{
    const QJsonObject pack = QJsonDocument::fromJson(archive.value(u"pack.json"_s)).object();
    if (!pack.value(u"files"_s).isObject())
        error += u"files is no map\n"_s;
    QList<Taken> taken;
    const QJsonObject files = pack.value(u"files"_s).toObject();
    for (auto it = files.begin(); it != files.end(); ++it) {
        if (!matches(u"[A-Za-z0-9_-]+"_s, it.key()) || !archive.contains(it.value().toString()))
            error += u"refused: "_s + it.key() + u'\n';
        taken.append({ it.key(), archive.value(it.value().toString()), {} });
    }
    if (pack.value(u"files_count"_s).toInt() != files.size())
        error += u"files_count is not the count\n"_s;
    return taken;
}

// import_functions.go and import_validators.go: the first .jsonl at the root, its first line
// exactly the version, then emoji lines; name ^[a-zA-Z0-9+_-]+$ of at most 64, not one of the
// system's own (a few of emoji_data.go's here), the image below data/ at most 512 KiB.
QList<Taken> mattermostTakes(const Archive &archive, QString &error)
{
    QString jsonl;
    for (const QString &name : archive.keys()) {
        if (!name.contains(u'/') && name.endsWith(u".jsonl"_s)) {
            jsonl = name;
            break;
        }
    }
    const QList<QByteArray> lines = archive.value(jsonl).split('\n');
    if (lines.value(0) != R"({"type":"version","version":1})")
        error += u"no version line\n"_s;
    static const QSet<QString> system { u"smile"_s, u"wink"_s, u"heart"_s, u"+1"_s, u"coffee"_s };
    QList<Taken> taken;
    QSet<QString> names;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty() && i == lines.size() - 1)
            continue;
        const QJsonObject line = QJsonDocument::fromJson(lines.at(i)).object();
        const QJsonObject emoji = line.value(u"emoji"_s).toObject();
        const QString name = emoji.value(u"name"_s).toString();
        const QString image = u"data/"_s + emoji.value(u"image"_s).toString();
        if (line.value(u"type"_s) != u"emoji"_s || !matches(u"[a-zA-Z0-9+_-]+"_s, name)
            || name.size() > 64 || system.contains(name.toLower())
            || names.contains(name.toLower()))
            error += u"line refused: "_s + QString::fromUtf8(lines.at(i)) + u'\n';
        names.insert(name.toLower());
        if (!archive.contains(image) || archive.value(image).size() > 512 * 1024)
            error += u"image refused: "_s + image + u'\n';
        taken.append({ name.toLower(), archive.value(image), {} });
    }
    return taken;
}

// The emojipacks form as lambtron/emojipacks reads it (js-yaml), of the plain lines an export
// writes; names [a-z0-9_-], the pictures at most 128 px and 64 KiB.
QList<Taken> slackTakes(const Archive &archive, QString &error)
{
    QString yaml;
    for (const QString &name : archive.keys()) {
        if (name.endsWith(u".yaml"_s))
            yaml = name;
    }
    QList<Taken> taken;
    bool inAliases = false;
    const auto unquoted = [](QString v) {
        return v.startsWith(u'"') ? v.mid(1, v.size() - 2).replace(u"\\\""_s, u"\""_s) : v;
    };
    for (const QString &line : QString::fromUtf8(archive.value(yaml)).split(u'\n')) {
        if (line.startsWith(u"  - name: "_s)) {
            taken.append({ unquoted(line.mid(10)), {}, {} });
            inAliases = false;
        } else if (line.startsWith(u"    src: "_s) && !taken.isEmpty()) {
            const QString src = unquoted(line.mid(9));
            if (!archive.contains(src))
                error += u"no file: "_s + src + u'\n';
            taken.last().picture = archive.value(src);
            QTemporaryDir dir;
            writeBytes(dir.filePath(u"p"_s), taken.last().picture);
            const QSize size = pictureSize(dir.filePath(u"p"_s));
            if (taken.last().picture.size() > 64 * 1024 || size.width() > 128
                || size.height() > 128)
                error += u"picture refused: "_s + src + u'\n';
        } else if (line == u"    aliases:") {
            inAliases = true;
        } else if (inAliases && line.startsWith(u"      - "_s) && !taken.isEmpty()) {
            taken.last().aliases.append(unquoted(line.mid(8)));
        }
    }
    QSet<QString> names;
    for (const Taken &emoji : std::as_const(taken)) {
        for (const QString &name : QStringList { emoji.name } + emoji.aliases) {
            if (!matches(u"[a-z0-9_-]+"_s, name) || names.contains(name))
                error += u"name refused or twice: "_s + name + u'\n';
            names.insert(name);
        }
    }
    return taken;
}

// FluffyChat's import_archive_dialog.dart: every file; the shortcode its name before the first
// ".", lower-cased, [^-\w] made "_"; MSC2545: at most 100 bytes, unique.
QList<Taken> matrixTakes(const Archive &archive, QString &error)
{
    QList<Taken> taken;
    QSet<QString> names;
    for (auto it = archive.begin(); it != archive.end(); ++it) {
        const QString base = it.key().section(u'/', -1);
        const QString code = base.section(u'.', 0, 0)
                                 .toLower()
                                 .replace(QRegularExpression(u"[^-A-Za-z0-9_]"_s), u"_"_s);
        if (it.key().contains(u'/') || code.toUtf8().size() > 100 || names.contains(code)
            || code != base.section(u'.', 0, 0))
            error += u"refused or renamed: "_s + it.key() + u'\n';
        names.insert(code);
        taken.append({ code, it.value(), {} });
    }
    return taken;
}

QList<Taken> serverTakes(const QString &format, const Archive &archive, QString &error)
{
    if (archive.isEmpty()) {
        error = u"no archive"_s;
        return {};
    }
    if (format == u"mastodon")
        return mastodonTakes(archive, error);
    if (format == u"misskey")
        return misskeyTakes(archive, error);
    if (format == u"pleroma")
        return pleromaTakes(archive, error);
    if (format == u"mattermost")
        return mattermostTakes(archive, error);
    if (format == u"slack")
        return slackTakes(archive, error);
    return matrixTakes(archive, error);
}

// A pack hard for every server: emoticon codes, a ":word:" two entries want, a Cyrillic file
// name, "-", a hidden entry, a JPEG and a BMP, a Mattermost emoji's name.
struct HardPack
{
    QTemporaryDir dir;
    SmilePack pack;

    HardPack()
    {
        const QString packDir = dir.filePath(u"pack"_s);
        copyPicture("smile.png", packDir + u"/img/smile.png"_s);
        copyPicture("wide.png", packDir + u"/Улыбка.png"_s);
        copyPicture("small.gif", packDir + u"/small.gif"_s);
        copyPicture("smile.png", packDir + u"/my-face.png"_s);
        copyPicture("photo.jpg", packDir + u"/photo.jpg"_s);
        copyPicture("flat.bmp", packDir + u"/flat.bmp"_s);
        pack.PackDir = packDir + u'/';
        pack.PackFile = packDir + u"/hard.asl"_s;
        pack.Name = u"Трудный"_s;
        pack.Items = {
            { u"img\\smile.png"_s, u"0"_s, u":-) :wink:"_s, u":-)"_s },
            { u"Улыбка.png"_s, u"0"_s, u";-)"_s, u";-)"_s },
            { u"small.gif"_s, u"0"_s, u":wink:"_s, u":wink:"_s },
            { u"my-face.png"_s, u"0"_s, u":smile: :a-b:"_s, u":smile:"_s, true },
            { u"photo.jpg"_s, u"0"_s, u":heart: :love:"_s, u":heart:"_s },
            { u"flat.bmp"_s, u"0"_s, u"=)"_s, u"=)"_s },
        };
        pack.Count = qint16(pack.Items.size());
    }

    QByteArray pictureOf(int entry) const
    {
        const QString path = pack.Items.at(entry).Path;
        return fileBytes(pack.PackDir + QString(path).replace(u'\\', u'/'));
    }
};

// What the server's model code refuses beyond its importer: the picture read whole, its type,
// bytes, size, pixels and frames against the server's own limits.
QString modelRefuses(const TargetProfile &target, const Taken &emoji)
{
    const AnimationRead read = readAnimation(emoji.picture);
    if (!read.animation)
        return emoji.name + u": "_s + read.error;
    const Animation &picture = *read.animation;
    const QSize size = maxSizeFor(target, picture.type);
    const qint64 pixels = maxPixelsFor(target, picture.type);
    const qint64 bytes = maxBytesFor(target, picture.animated());
    if (!target.types.isEmpty() && !target.types.contains(picture.type))
        return emoji.name + u": type "_s + picture.type;
    if (bytes > 0 && emoji.picture.size() > bytes)
        return emoji.name + u": bytes "_s + QString::number(emoji.picture.size());
    if (size.isValid()
        && (picture.canvas.width() > size.width() || picture.canvas.height() > size.height()))
        return emoji.name + u": size"_s;
    if (pixels > 0 && qint64(picture.canvas.width()) * picture.canvas.height() > pixels)
        return emoji.name + u": pixels"_s;
    if (target.maxFrames > 0 && picture.frames.size() > target.maxFrames)
        return emoji.name + u": frames "_s + QString::number(picture.frames.size());
    return {};
}

// A pack past every limit of the servers: bytes (noise), pixels (a GIF larger than Mastodon
// takes of one, Mattermost's 1028 and Slack's 128), frames (Mattermost's 32), types (JPEG,
// BMP); and two hostile ones: a PNG lying about its size, a GIF of ten thousand frames.
struct OverPack
{
    QTemporaryDir dir;
    SmilePack pack;
    QHash<QString, QByteArray> original; // by file name

    OverPack()
    {
        const QString packDir = dir.filePath(u"pack"_s);
        QRandomGenerator random(3);
        QImage noise(480, 480, QImage::Format_ARGB32);
        for (int y = 0; y < noise.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x)
                line[x] = 0xff000000 | (random.generate() & 0xffffff);
        }
        add(u"heavy.png"_s, pngOf(noise));
        add(u"vast.gif"_s,
            makeGif(QSize(3000, 3000), { 0xffff0000, 0xff0000ff },
                { { QRect(0, 0, 3000, 3000), QByteArray(9000000, 1), {}, 1, 0 } }));
        QList<GifFixtureFrame> frames;
        for (int i = 0; i < 40; ++i) {
            // A band that grows a row at a time: no two frames alike.
            const QByteArray indices = QByteArray((i + 1) * 64, 1) + QByteArray((63 - i) * 64, 0);
            frames.append({ QRect(0, 0, 64, 64), indices, {}, 1, 5 });
        }
        add(u"long.gif"_s, makeGif(QSize(64, 64), { 0xffff0000, 0xff0000ff }, frames, 0));
        add(u"photo.jpg"_s, fileBytes(picture("photo.jpg")));
        add(u"flat.bmp"_s, fileBytes(picture("flat.bmp")));
        add(u"wide.png"_s, fileBytes(picture("wide.png")));
        QByteArray liar = fileBytes(picture("smile.png"));
        liar.replace(16, 8, QByteArray("\x00\x00\xea\x60\x00\x00\xea\x60", 8));
        add(u"liar.png"_s, liar);
        QList<GifFixtureFrame> many;
        for (int i = 0; i < 10000; ++i)
            many.append({ QRect(0, 0, 1, 1), QByteArray(1, char(i % 2)), {}, 1, 1 });
        add(u"many.gif"_s, makeGif(QSize(1, 1), { 0xffff0000, 0xff0000ff }, many, 0));
        // A picture two entries name.
        pack.Items.append({ u"heavy.png"_s, u"0"_s, u":again:"_s, u":again:"_s });
        pack.PackDir = packDir + u'/';
        pack.PackFile = packDir + u"/over.asl"_s;
        pack.Count = qint16(pack.Items.size());
    }

    void add(const QString &file, const QByteArray &bytes)
    {
        writeBytes(dir.filePath(u"pack/"_s) + file, bytes);
        original.insert(file, bytes);
        const QString code = u':' + QFileInfo(file).completeBaseName() + u':';
        pack.Items.append({ file, u"0"_s, code, code });
    }
};

QStringList renamedLines(const QList<ThemeWarning> &warnings)
{
    QList<ThemeWarning> renamed;
    for (const ThemeWarning &warning : warnings) {
        if (warning.kind == ThemeWarning::Kind::Renamed)
            renamed.append(warning);
    }
    return englishLines(renamed);
}

ExportOptions archiveOptions()
{
    ExportOptions options;
    options.archive = true;
    options.toPng = [](const QString &picture) {
        return pngOf(picture);
    };
    return options;
}

} // namespace

class TestServerFormats : public QObject
{
    Q_OBJECT

private slots:
    void serversTakeEveryEntry_data();
    void serversTakeEveryEntry();
    void hiddenEntriesApart();
    void picturesPastACapAreLeftOut_data();
    void picturesPastACapAreLeftOut();
    void namesShownFirstMayCancel();
    void detailsAreBoundedAndKept();
    void namesFitEachRule_data();
    void namesFitEachRule();
    void importReadsWhatServersHold_data();
    void importReadsWhatServersHold();
    void emojipacksReader_data();
    void emojipacksReader();
    void publishedPacksImportWhole_data();
    void publishedPacksImportWhole();
    void publishedServerPacksImport_data();
    void publishedServerPacksImport();
    void fittedPacksAreTakenWhole_data();
    void fittedPacksAreTakenWhole();
};

void TestServerFormats::serversTakeEveryEntry_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("names"); // in the entries' order
    QTest::addColumn<QStringList>("renamed");

    const auto lines = [](const QString &format, const QStringList &texts) {
        QStringList all;
        for (const QString &text : texts)
            all.append(format + u": "_s + text);
        return all;
    };
    // Entry 1 is named by its own code: no line.
    const QString third = u"Smile № 3: \":wink:\" exported as \"wink_2\""_s;
    const QString sixth = u"Smile № 6: \"=)\" exported as \"flat\""_s;
    for (const QString &format : { u"mastodon"_s, u"misskey"_s, u"pleroma"_s }) {
        const QString second = u"Smile № 2: \";-)\" exported as \"Ulybka\""_s;
        QTest::newRow(qPrintable(format)) << format
                                          << QStringList { u"wink"_s, u"Ulybka"_s, u"wink_2"_s,
                                                 u"smile"_s, u"heart"_s, u"flat"_s }
                                          << lines(format, { second, third, sixth });
    }
    const QString second = u"Smile № 2: \";-)\" exported as \"ulybka\""_s;
    for (const QString &format : { u"slack"_s, u"matrix"_s }) {
        QTest::newRow(qPrintable(format)) << format
                                          << QStringList { u"wink"_s, u"ulybka"_s, u"wink_2"_s,
                                                 u"smile"_s, u"heart"_s, u"flat"_s }
                                          << lines(format, { second, third, sixth });
    }
    // Its own smile, wink and heart are not given: the next code, else the file's name.
    QTest::newRow("mattermost") << u"mattermost"_s
                                << QStringList { u"smile_2"_s, u"ulybka"_s, u"small"_s, u"a-b"_s,
                                       u"love"_s, u"flat"_s }
                                << lines(u"mattermost"_s,
                                       { u"Smile № 1: \":-)\" exported as \"smile_2\""_s, second,
                                           u"Smile № 3: \":wink:\" exported as \"small\""_s,
                                           sixth });
}

void TestServerFormats::serversTakeEveryEntry()
{
    QFETCH(QString, format);
    QFETCH(QStringList, names);
    QFETCH(QStringList, renamed);
    const HardPack hard;
    const ThemeFormat *server = themeFormat(format);
    QVERIFY(server);
    const QString exportDir = hard.dir.filePath(u"export/hard"_s);
    QVERIFY(QDir().mkpath(hard.dir.filePath(u"export"_s)));
    const ExportResult exported = exportPack(hard.pack, *server, exportDir, archiveOptions());
    QVERIFY2(!exported.error, qPrintable(exported.error.description));
    QCOMPARE(renamedLines(exported.warnings), renamed);
    const QString archivePath = exportDir + u'.' + server->archiveExtension();
    QVERIFY(exported.written.contains(archivePath));

    // Read as the server's importer reads the archive its admin uploads.
    QString refused;
    const QList<Taken> taken = serverTakes(format, readArchive(archivePath), refused);
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
    QStringList takenNames;
    for (const Taken &emoji : taken)
        takenNames.append(emoji.name);
    QStringList sorted = names;
    sorted.sort();
    takenNames.sort();
    QCOMPARE(takenNames, sorted);
    // The pictures as they were, but where the server wants PNG instead of JPEG or BMP
    // (Mattermost decodes JPEG, not BMP).
    for (const Taken &emoji : taken) {
        const int entry = int(names.indexOf(emoji.name));
        QVERIFY(entry >= 0);
        const bool converted = (format == u"mastodon" && entry >= 4)
            || (format == u"mattermost" && hard.pictureOf(entry).startsWith("BM"));
        if (converted)
            QVERIFY2(emoji.picture.startsWith("\x89PNG"), qPrintable(emoji.name));
        else
            QCOMPARE(emoji.picture, hard.pictureOf(entry));
    }
    if (format == u"misskey" || format == u"slack") {
        // The entry's other codes go along: all of them as Misskey's search words, those that
        // are names as Slack's aliases.
        const auto smile = std::find_if(taken.cbegin(), taken.cend(),
            [](const Taken &emoji) { return emoji.name == u"smile"; });
        QCOMPARE(smile->aliases, QStringList { format == u"misskey" ? u":a-b:"_s : u"a-b"_s });
    }

    // Back again: the same pictures, each name its entry's code.
    const QString out = hard.dir.filePath(u"back/back.asl"_s);
    QVERIFY(QDir().mkpath(QFileInfo(out).path()));
    const bool noIndex = server->indexPattern().isEmpty();
    const ImportResult imported = importTheme(archivePath, out, {}, noIndex ? server : nullptr);
    QVERIFY2(!imported.error, qPrintable(imported.error.description));
    QCOMPARE(imported.pack.Items.size(), names.size());
    for (const SmileItem &item : imported.pack.Items) {
        const QString name = item.PasteSmile.mid(1, item.PasteSmile.size() - 2);
        const auto emoji = std::find_if(
            taken.cbegin(), taken.cend(), [&](const Taken &t) { return t.name == name; });
        QVERIFY2(emoji != taken.cend(), qPrintable(item.PasteSmile));
        QCOMPARE(fileBytes(hard.dir.filePath(u"back/"_s) + QString(item.Path).replace(u'\\', u'/')),
            emoji->picture);
        QStringList codes { codeOfName(name) };
        if (format == u"slack") {
            for (const QString &alias : emoji->aliases)
                codes.append(codeOfName(alias));
        }
        QCOMPARE(item.Smiles, codes.join(u' '));
    }
}

void TestServerFormats::hiddenEntriesApart()
{
    const HardPack hard;
    QVERIFY(QDir().mkpath(hard.dir.filePath(u"export"_s)));
    const QString exportDir = hard.dir.filePath(u"export/hard"_s);
    ExportOptions options = archiveOptions();
    options.unlisted = true;
    const ExportResult exported
        = exportPack(hard.pack, *themeFormat(u"mastodon"), exportDir, options);
    QVERIFY2(!exported.error, qPrintable(exported.error.description));
    QCOMPARE(exported.written,
        QStringList({ exportDir, exportDir + u".tar.gz"_s, exportDir + u"-unlisted"_s,
            exportDir + u"-unlisted.tar.gz"_s }));
    QCOMPARE(readArchive(exportDir + u"-unlisted.tar.gz"_s).keys(), QStringList { u"smile.png"_s });
    QVERIFY(!readArchive(exportDir + u".tar.gz"_s).contains(u"smile.png"_s));
    QCOMPARE(filesBelow(exportDir + u"-unlisted"_s), QStringList { u"smile.png"_s });
    // Apart, the hidden entries lose nothing.
    for (const QString &line : englishLines(exported.warnings))
        QVERIFY2(!line.contains(u"hidden"_s), qPrintable(line));
}

void TestServerFormats::picturesPastACapAreLeftOut_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QString>("line");

    const QByteArray heavy = fileBytes(picture("smile.png")) + QByteArray(300 * 1024, '\0');
    QTest::newRow("mastodon bytes")
        << u"mastodon"_s << heavy
        << u"mastodon: Smile № 1 (p.png) left out: larger than the 262143 bytes the server takes"_s;
    QTest::newRow("mattermost bytes")
        << u"mattermost"_s << heavy + QByteArray(300 * 1024, '\0')
        << u"mattermost: Smile № 1 (p.png) left out: larger than the 524288 bytes the server takes"_s;
    QTest::newRow("slack pixels")
        << u"slack"_s << fileBytes(picture("broad.png"))
        << u"slack: Smile № 1 (p.png) left out: larger than the 128x128 pixels the server takes"_s;
}

void TestServerFormats::picturesPastACapAreLeftOut()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, picture);
    QFETCH(QString, line);
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath(u"pack/p.png"_s), picture));
    copyPicture("smile.png", dir.filePath(u"pack/q.png"_s));
    SmilePack pack;
    pack.PackDir = dir.filePath(u"pack/"_s);
    pack.Items = { { u"p.png"_s, u"0"_s, u":big:"_s, u":big:"_s },
        { u"q.png"_s, u"0"_s, u":small:"_s, u":small:"_s } };
    pack.Count = 2;
    const ExportResult exported
        = exportPack(pack, *themeFormat(format), dir.filePath(u"out"_s), archiveOptions());
    QVERIFY2(!exported.error, qPrintable(exported.error.description));
    QVERIFY2(englishLines(exported.warnings).contains(line),
        qPrintable(englishLines(exported.warnings).join(u'\n')));
    // The rest goes; the pack's own picture stays as it was.
    QString refused;
    const QList<Taken> taken = serverTakes(format,
        readArchive(dir.filePath(u"out."_s) + themeFormat(format)->archiveExtension()), refused);
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
    QCOMPARE(taken.size(), 1);
    QCOMPARE(fileBytes(dir.filePath(u"pack/p.png"_s)), picture);
}

void TestServerFormats::namesShownFirstMayCancel()
{
    const HardPack hard;
    ExportOptions options = archiveOptions();
    QStringList shown;
    options.confirmNames = [&](const QList<ThemeWarning> &renamed) {
        shown = englishLines(renamed);
        return false;
    };
    const QString exportDir = hard.dir.filePath(u"hard"_s);
    const ExportResult exported
        = exportPack(hard.pack, *themeFormat(u"matrix"), exportDir, options);
    QVERIFY(exported.cancelled);
    QVERIFY(!exported.error);
    QCOMPARE(shown.size(), 3);
    QVERIFY(!QFileInfo::exists(exportDir));
    QVERIFY(!QFileInfo::exists(exportDir + u".zip"_s));
}

void TestServerFormats::detailsAreBoundedAndKept()
{
    const HardPack hard;
    ExportOptions options;
    options.details
        = { u"CC-BY-4.0"_s, u"https://example.org/pack"_s, u"faces"_s, u"A pack"_s, QString() };
    const QString pleromaDir = hard.dir.filePath(u"pleroma"_s);
    const ExportResult pleroma
        = exportPack(hard.pack, *themeFormat(u"pleroma"), pleromaDir, options);
    QVERIFY2(!pleroma.error, qPrintable(pleroma.error.description));
    const QJsonObject pack
        = QJsonDocument::fromJson(fileBytes(pleromaDir + u"/pack.json"_s)).object();
    QCOMPARE(pack.value(u"pack"_s).toObject().value(u"license"_s).toString(), u"CC-BY-4.0"_s);
    QCOMPARE(pack.value(u"pack"_s).toObject().value(u"homepage"_s).toString(),
        u"https://example.org/pack"_s);
    QVERIFY(
        englishLines(pleroma.warnings).contains(u"pleroma: the format holds none of: category"_s));

    // Misskey's columns, and a base address that is no web address, are refused before writing.
    options.details.category = QString(129, u'c');
    const ExportResult tooLong
        = exportPack(hard.pack, *themeFormat(u"misskey"), hard.dir.filePath(u"m"_s), options);
    QCOMPARE(tooLong.error.number, ErrorNumber::InvalidPropertyValue);
    options.details = {};
    options.details.baseUrl = u"file:///etc/"_s;
    const ExportResult local
        = exportPack(hard.pack, *themeFormat(u"slack"), hard.dir.filePath(u"s"_s), options);
    QCOMPARE(local.error.number, ErrorNumber::InvalidPropertyValue);
    QVERIFY(!QFileInfo::exists(hard.dir.filePath(u"m"_s)));
    QVERIFY(!QFileInfo::exists(hard.dir.filePath(u"s"_s)));

    options.details.baseUrl = u"https://cdn.example.org/emoji"_s;
    const ExportResult served
        = exportPack(hard.pack, *themeFormat(u"slack"), hard.dir.filePath(u"s"_s), options);
    QVERIFY2(!served.error, qPrintable(served.error.description));
    QVERIFY(fileBytes(hard.dir.filePath(u"s/s.yaml"_s))
                .contains("    src: \"https://cdn.example.org/emoji/wink.png\"\n"));
}

void TestServerFormats::namesFitEachRule_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("names"); // the first given, then the same asked again

    QTest::newRow("mastodon: one letter is padded") << u"mastodon"_s << QStringList { u":a:"_s }
                                                    << u"x"_s << QStringList { u"x_"_s, u"x__2"_s };
    QTest::newRow("mastodon: letter case is one name")
        << u"mastodon"_s << QStringList { u":Cat:"_s } << u"x"_s
        << QStringList { u"Cat"_s, u"Cat_2"_s };
    QTest::newRow("misskey: letter case is two names")
        << u"misskey"_s << QStringList { u":Cat:"_s } << u"x"_s
        << QStringList { u"Cat"_s, u"Cat_2"_s };
    QTest::newRow("mattermost: folded, cut to 64 bytes with its number")
        << u"mattermost"_s << QStringList {} << QString(70, u'Q')
        << QStringList { QString(64, u'q'), QString(62, u'q') + u"_2"_s };
    QTest::newRow("matrix: Cyrillic and signs")
        << u"matrix"_s << QStringList { u":-)"_s } << u"Щи да каша!"_s
        << QStringList { u"shchi_da_kasha_"_s, u"shchi_da_kasha__2"_s };
    QTest::newRow("slack: nothing that fits") << u"slack"_s << QStringList { u";)"_s } << u"!!"_s
                                              << QStringList { u"emoji"_s, u"emoji_2"_s };
}

void TestServerFormats::namesFitEachRule()
{
    QFETCH(QString, format);
    QFETCH(QStringList, codes);
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    EmojiNamer namer(*themeFormat(format)->nameRule());
    QStringList given;
    for (int i = 0; i < names.size(); ++i)
        given.append(namer.nameFor(codes, file));
    QCOMPARE(given, names);
}

void TestServerFormats::importReadsWhatServersHold_data()
{
    QTest::addColumn<QString>("index"); // file name, or empty for none
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("format"); // forced, or empty
    QTest::addColumn<QStringList>("codes"); // each entry's, in order
    QTest::addColumn<QString>("line");

    QTest::newRow("pleroma emoji.txt with tags")
        << u"emoji.txt"_s << QByteArray("smile, /emoji/pack/smile.png, faces\nwide, wide.png\n")
        << QString() << QStringList { u":smile:"_s, u":wide:"_s }
        << u"pleroma: a pack holds none of: tags"_s;
    QTest::newRow("bare folder read as Pleroma reads one")
        << QString() << QByteArray() << QString() << QStringList { u":smile:"_s, u":wide:"_s }
        << QString();
    QTest::newRow("misskey: not downloaded skipped, a name again replaces")
        << u"meta.json"_s
        << QByteArray(
               R"({"metaVersion":2,"emojis":[)"
               R"({"fileName":"smile.png","downloaded":true,"emoji":{"name":"a","category":"x"}},)"
               R"({"fileName":"wide.png","downloaded":false,"emoji":{"name":"b"}},)"
               R"({"fileName":"wide.png","downloaded":true,"emoji":{"name":"a"}}]})")
        << QString() << QStringList { u":a:"_s }
        << u"misskey: 1 records the server would not load either left out: wide.png"_s;
    QTest::newRow("mattermost: other records and system names left out")
        << u"x.jsonl"_s
        << QByteArray(
               "{\"type\":\"version\",\"version\":1}\n"
               "{\"type\":\"user\",\"user\":{}}\n"
               "{\"type\":\"emoji\",\"emoji\":{\"name\":\"Wide\",\"image\":\"emoji/wide.png\"}}\n"
               "{\"type\":\"emoji\",\"emoji\":{\"name\":\"smile\",\"image\":\"emoji/"
               "smile.png\"}}\n")
        << QString() << QStringList { u":wide:"_s }
        << u"mattermost: 2 records the server would not load either left out: \"user\", smile"_s;
    // Either place the picture is looked for stays inside the theme.
    QTest::newRow("mattermost: an image reached by \"..\" is not taken")
        << u"x.jsonl"_s
        << QByteArray("{\"type\":\"version\",\"version\":1}\n"
                      "{\"type\":\"emoji\",\"emoji\":{\"name\":\"wide\",\"image\":\"emoji/"
                      "wide.png\"}}\n"
                      "{\"type\":\"emoji\",\"emoji\":{\"name\":\"outside\",\"image\":\"../theme/"
                      "smile.png\"}}\n")
        << QString() << QStringList { u":wide:"_s }
        << u"mattermost: 1 entries left out, their pictures are missing: data/../theme/smile.png"_s;
    QTest::newRow("slack with addresses: names, nothing fetched")
        << u"p.yaml"_s
        << QByteArray("title: web\nemojis:\n- name: smile\n  src: smile.png\n  aliases: [grin]\n"
                      "- name: far\n  src: https://example.org/e/far.gif\n")
        << QString() << QStringList { u":smile: :grin:"_s, u":far:"_s }
        << u"slack: 1 pictures named by an address, not fetched: https://example.org/e/far.gif"_s;
    QTest::newRow("mastodon: .PNG and bad shortcodes skipped")
        << QString() << QByteArray() << u"mastodon"_s << QStringList { u":smile:"_s, u":wide:"_s }
        << u"mastodon: 1 records the server would not load either left out: x.PNG"_s;
    QTest::newRow("matrix: every file by its shortcode")
        << QString() << QByteArray() << u"matrix"_s
        << QStringList { u":smile:"_s, u":wide:"_s, u":x:"_s } << QString();
}

void TestServerFormats::importReadsWhatServersHold()
{
    QFETCH(QString, index);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, format);
    QFETCH(QStringList, codes);
    QFETCH(QString, line);
    QTemporaryDir dir;
    const QString theme = dir.filePath(u"theme"_s);
    copyPicture("smile.png", theme + u"/smile.png"_s);
    copyPicture("wide.png", theme + u"/wide.png"_s);
    if (format == u"mastodon" || format == u"matrix")
        copyPicture("wide.png", theme + u"/x.PNG"_s);
    if (!index.isEmpty())
        QVERIFY(writeBytes(theme + u'/' + index, bytes));
    if (index.endsWith(u".jsonl"_s)) {
        copyPicture("smile.png", theme + u"/data/emoji/smile.png"_s);
        copyPicture("wide.png", theme + u"/data/emoji/wide.png"_s);
    }
    const QString out = dir.filePath(u"out/p.asl"_s);
    QVERIFY(QDir().mkpath(QFileInfo(out).path()));
    const ImportResult imported
        = importTheme(theme, out, {}, format.isEmpty() ? nullptr : themeFormat(format));
    QVERIFY2(!imported.error, qPrintable(imported.error.description));
    QStringList read;
    for (const SmileItem &item : imported.pack.Items)
        read.append(item.Smiles);
    QCOMPARE(read, codes);
    const QStringList lines = englishLines(imported.warnings);
    if (!line.isEmpty())
        QVERIFY2(lines.contains(line), qPrintable(lines.join(u'\n')));
    // A picture named by an address has its place in the pack, and nothing there.
    for (const SmileItem &item : imported.pack.Items) {
        const QString path = dir.filePath(u"out/"_s) + QString(item.Path).replace(u'\\', u'/');
        QCOMPARE(QFileInfo::exists(path), !item.Smiles.startsWith(u":far:"_s));
    }
}

void TestServerFormats::emojipacksReader_data()
{
    QTest::addColumn<QByteArray>("yaml");
    QTest::addColumn<QString>("read"); // "title|name src alias,alias|..." or "error: ..."

    QTest::newRow("indented, quoted, commented") << QByteArray(
        "# a pack\n---\ntitle: 'It''s mine'\nemojis:\n  - name: \"a\\\"b\"  # q\n"
        "    src: a.png\n    aliases:\n      - x\n      - 'y'\n  - src: b.gif\n"
        "    name: b\n") << u"It's mine|a\"b a.png x,y|b b.gif "_s;
    QTest::newRow("items at the key's indent, a flow list, CRLF") << QByteArray(
        "title: t\r\nemojis:\r\n- name: a\r\n  src: http://x/a.png\r\n"
        "  aliases: [b, \"c d\"]\r\n") << u"t|a http://x/a.png b,c d"_s;
    QTest::newRow("a dash alone") << QByteArray("emojis:\n  -\n    name: a\n    src: a.png\n")
                                  << u"|a a.png "_s;
    QTest::newRow("no emoji") << QByteArray("title: t\nemojis: []\n") << u"t"_s;
    QTest::newRow("an anchor") << QByteArray("title: &t x\n") << u"error: line 1"_s;
    QTest::newRow("a block scalar")
        << QByteArray("emojis:\n  - name: |\n      a\n") << u"error: line 2"_s;
    QTest::newRow("a tab") << QByteArray("emojis:\n\t- name: a\n") << u"error: line 2"_s;
    QTest::newRow("unclosed quote") << QByteArray("title: \"t\n") << u"error: line 1"_s;
    QTest::newRow("a key out of place")
        << QByteArray("emojis:\n  - name: a\n      src: a.png\n") << u"error: line 3"_s;
    QTest::newRow("a list at the top") << QByteArray("- name: a\n") << u"error: line 1"_s;
}

void TestServerFormats::emojipacksReader()
{
    QFETCH(QByteArray, yaml);
    QFETCH(QString, read);
    EmojipacksPack pack;
    QString error;
    if (!readEmojipacksYaml(yaml, pack, error)) {
        QVERIFY2(read.startsWith(u"error: "_s), qPrintable(error));
        QVERIFY2(error.startsWith(read.mid(7)), qPrintable(error));
        return;
    }
    QStringList parts { pack.title };
    for (const EmojipacksEmoji &emoji : std::as_const(pack.emojis))
        parts.append(emoji.name + u' ' + emoji.src + u' ' + emoji.aliases.join(u','));
    QCOMPARE(parts.join(u'|'), read);
    // What is written reads back the same.
    EmojipacksPack again;
    QVERIFY2(readEmojipacksYaml(writeEmojipacksYaml(pack), again, error), qPrintable(error));
    QCOMPARE(again.title, pack.title);
    QCOMPARE(again.emojis.size(), pack.emojis.size());
    for (qsizetype i = 0; i < pack.emojis.size(); ++i) {
        QCOMPARE(again.emojis[i].name, pack.emojis[i].name);
        QCOMPARE(again.emojis[i].src, pack.emojis[i].src);
        QCOMPARE(again.emojis[i].aliases, pack.emojis[i].aliases);
    }
}

void TestServerFormats::publishedPacksImportWhole_data()
{
    QTest::addColumn<QString>("file"); // below fixtures/published, whose README names each source
    QTest::addColumn<QStringList>("names");

    QTest::newRow("emojipacks clippy") << u"slack/clippy.yaml"_s << QStringList { u"clippy"_s };
    QTest::newRow("emojipacks doom")
        << u"slack/doom.yaml"_s
        << QStringList { u"feelsgood"_s, u"finnadie"_s, u"goberserk"_s, u"godmode"_s,
               u"hurtrealbad"_s, u"rage1"_s, u"rage2"_s, u"rage3"_s, u"rage4"_s, u"suspect"_s };
    QTest::newRow("emojipacks harry potter houses")
        << u"slack/harrypotterhouses.yaml"_s
        << QStringList { u"hogwarts-crest"_s, u"ravenclaw"_s, u"slytherin"_s, u"hufflepuff"_s,
               u"gryffindor"_s };
}

void TestServerFormats::publishedPacksImportWhole()
{
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    const QString out = dir.filePath(u"p.asl"_s);
    const ImportResult imported = importTheme(QStringLiteral(PUBLISHED "/") + file, out);
    QVERIFY2(!imported.error, qPrintable(imported.error.description));
    QStringList read;
    for (const SmileItem &item : imported.pack.Items)
        read.append(item.PasteSmile);
    QStringList codes;
    for (const QString &name : names)
        codes.append(codeOfName(name));
    QCOMPARE(read, codes);
    // Their pictures are on the web: named, not fetched.
    QCOMPARE(englishLines(imported.warnings)
                 .filter(u"pictures named by an address, not fetched"_s)
                 .size(),
        1);
}

void TestServerFormats::publishedServerPacksImport_data()
{
    // Below fixtures/published, whose README names each source. A ".files" fixture lists a
    // published folder of pictures named by their shortcodes; the test makes the archive
    // of them, a stand-in picture under each name.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("indexName"); // what the index is called where it is read
    QTest::addColumn<QStringList>("pictures"); // stand-ins beside an index, as the theme holds them
    QTest::addColumn<QString>("archive"); // "tar.gz", "zip", or "" for the folder or file itself
    QTest::addColumn<QString>("format"); // forced, or "" to find it
    QTest::addColumn<int>("entries");
    QTest::addColumn<QStringList>("firstAndLast"); // the first and last entries' codes
    QTest::addColumn<int>("missing"); // entries left out, their pictures missing
    QTest::addColumn<int>("skipped"); // records the server would not load as emoji

    QTest::newRow("Smoji ding as tootctl reads its tar.gz")
        << u"mastodon/smoji-ding.files"_s << QString() << QStringList() << u"tar.gz"_s
        << u"mastodon"_s << 41 << QStringList { u":ding_002:"_s, u":ding_115:"_s } << 0 << 0;
    QTest::newRow("Smoji weibo as a Matrix client reads its zip")
        << u"matrix/smoji-weibo.files"_s << QString() << QStringList() << u"zip"_s << u"matrix"_s
        << 96 << QStringList { u":weibo_01:"_s, u":weibo_96:"_s } << 0 << 0;
    // Mattermost's own export writes the bulk file with its emoji pictures beside it; one of
    // the two is given here, the other is missing.
    const QStringList tick { u":tick:"_s, u":tick:"_s };
    QTest::newRow("Mattermost export read where it was written")
        << u"mattermost/export.json"_s << u"export.json"_s
        << QStringList { u"exported_emoji/7u7x8ytgp78q8jir81o9ejwwnr/image.png"_s } << QString()
        << QString() << 1 << tick << 1 << 32;
    QTest::newRow("Mattermost export in a bulk-import zip")
        << u"mattermost/export.json"_s << u"export.jsonl"_s
        << QStringList { u"data/exported_emoji/7u7x8ytgp78q8jir81o9ejwwnr/image.png"_s } << u"zip"_s
        << QString() << 1 << tick << 1 << 32;
}

void TestServerFormats::publishedServerPacksImport()
{
    QFETCH(QString, fixture);
    QFETCH(QString, indexName);
    QFETCH(QStringList, pictures);
    QFETCH(QString, archive);
    QFETCH(QString, format);
    QFETCH(int, entries);
    QFETCH(QStringList, firstAndLast);
    QFETCH(int, missing);
    QFETCH(int, skipped);
    QTemporaryDir dir;
    const QByteArray standIn = fileBytes(picture("smile.png"));
    const QByteArray published = fileBytes(QStringLiteral(PUBLISHED "/") + fixture);
    QList<Member> members;
    if (fixture.endsWith(u".files"_s)) {
        for (const QByteArray &name : published.split('\n')) {
            if (!name.isEmpty())
                members.append(file(name, standIn));
        }
    } else {
        members.append(file(indexName.toUtf8(), published));
        for (const QString &path : std::as_const(pictures))
            members.append(file(path.toUtf8(), standIn));
    }
    QString source = dir.filePath(u"theme."_s + archive);
    if (!archive.isEmpty()) {
        QVERIFY(makeArchive(source, archive == u"zip", members));
    } else {
        for (const Member &member : std::as_const(members))
            QVERIFY(writeBytes(
                dir.filePath(u"theme/"_s + QString::fromUtf8(member.path)), member.data));
        source = dir.filePath(u"theme/"_s + indexName);
    }
    const QString out = dir.filePath(u"out/p.asl"_s);
    QVERIFY(QDir().mkpath(QFileInfo(out).path()));
    const ImportResult imported
        = importTheme(source, out, {}, format.isEmpty() ? nullptr : themeFormat(format));
    QVERIFY2(!imported.error, qPrintable(imported.error.description));
    const QList<SmileItem> &items = imported.pack.Items;
    QCOMPARE(items.size(), entries);
    QCOMPARE((QStringList { items.first().Smiles, items.last().Smiles }), firstAndLast);
    for (const SmileItem &item : items) {
        const QString path = dir.filePath(u"out/"_s) + QString(item.Path).replace(u'\\', u'/');
        QCOMPARE(fileBytes(path), standIn);
    }
    // Nothing lost without a word: what is not an entry is counted in a line of its kind.
    QMap<ThemeWarning::Kind, int> counted;
    for (const ThemeWarning &warning : imported.warnings)
        counted[warning.kind] += warning.values.value(0).toInt();
    QCOMPARE(counted.value(ThemeWarning::Kind::PicturesMissing), missing);
    QCOMPARE(counted.value(ThemeWarning::Kind::RecordsSkipped), skipped);
    QVERIFY2(imported.warnings.size() == (missing > 0) + (skipped > 0),
        qPrintable(englishLines(imported.warnings).join(u'\n')));
}

void TestServerFormats::fittedPacksAreTakenWhole_data()
{
    QTest::addColumn<QString>("format");
    for (const char *format : { "mastodon", "misskey", "pleroma", "mattermost", "slack", "matrix" })
        QTest::newRow(format) << QString::fromLatin1(format);
}

void TestServerFormats::fittedPacksAreTakenWhole()
{
    QFETCH(QString, format);
    const OverPack over;
    const ThemeFormat *server = themeFormat(format);
    QVERIFY(server && server->targetProfile());
    ExportOptions options = archiveOptions();
    QMutex mutex;
    QHash<QString, int> fittings; // by file name
    options.fit = [&](const QString &file, const TargetProfile &limits) {
        {
            const QMutexLocker locker(&mutex);
            ++fittings[QFileInfo(file).fileName()];
        }
        return fitPictureFile(file, limits);
    };
    const QString out = over.dir.filePath(u"out"_s);
    const ExportResult exported = exportPack(over.pack, *server, out, options);
    QVERIFY2(!exported.error, qPrintable(exported.error.description));
    const QStringList lines = englishLines(exported.warnings);

    // Both hostile pictures are left out, one line each; every other entry goes.
    QString refused;
    const QList<Taken> taken
        = serverTakes(format, readArchive(out + u'.' + server->archiveExtension()), refused);
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
    QStringList names;
    for (const Taken &emoji : taken) {
        names.append(emoji.name);
        const QString why = modelRefuses(*server->targetProfile(), emoji);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    names.sort();
    QCOMPARE(names,
        QStringList(
            { u"again"_s, u"flat"_s, u"heavy"_s, u"long"_s, u"photo"_s, u"vast"_s, u"wide"_s }));
    // Each picture fitted once, however many entries name it.
    QCOMPARE(fittings.size(), over.original.size());
    for (auto it = fittings.cbegin(); it != fittings.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(it.key()));
    for (const char *number : { "7 (liar.png)", "8 (many.gif)" }) {
        const QString lead
            = format + u": Smile № "_s + QLatin1StringView(number) + u" left out: "_s;
        QCOMPARE(lines.filter(lead).size(), 1);
    }

    // The animation keeps its time, and its frames as far as the server takes them.
    const auto longGif = std::find_if(
        taken.cbegin(), taken.cend(), [](const Taken &emoji) { return emoji.name == u"long"; });
    const AnimationRead animation = readAnimation(longGif->picture);
    QVERIFY2(animation.animation, qPrintable(animation.error));
    const int maxFrames = server->targetProfile()->maxFrames;
    QCOMPARE(animation.animation->frames.size(), maxFrames > 0 ? qMin(40, maxFrames) : 40);
    QCOMPARE(animation.animation->totalMs(), qint64(2000));
    // Each picture changed says so; the pack's own files are as they were.
    for (const Taken &emoji : taken) {
        const qsizetype row
            = std::find_if(over.pack.Items.cbegin(), over.pack.Items.cend(),
                  [&](const SmileItem &item) { return item.PasteSmile == codeOfName(emoji.name); })
            - over.pack.Items.cbegin();
        const QByteArray &before = over.original.value(over.pack.Items.at(row).Path);
        const QString fitted = u"%1: Smile № %2: fitted to "_s.arg(format).arg(row + 1);
        QCOMPARE(lines.filter(fitted).size(), emoji.picture == before ? 0 : 1);
    }
    for (auto it = over.original.cbegin(); it != over.original.cend(); ++it)
        QVERIFY2(fileBytes(over.dir.filePath(u"pack/"_s) + it.key()) == it.value(),
            qPrintable(it.key()));
}

QTEST_GUILESS_MAIN(TestServerFormats)
#include "tst_serverformats.moc"
