// SPDX-License-Identifier: GPL-3.0-or-later
#include "themeexport.h"

#include "emojinames.h"
#include "exportsets.h"
#include "picturelookup.h"
#include "picturesize.h"
#include "serverpicture.h"
#include "themeformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QUrl>
#include <QtConcurrent/QtConcurrentMap>
#include <atomic>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// File names not yet taken in the theme folder, letter case ignored (Adium's and Windows' file
// systems fold it).
class FreeNames
{
public:
    // exportPack reserves the index file's name here, so that no picture is copied over the index.
    explicit FreeNames(const QString &reserved) { m_taken.insert(reserved.toCaseFolded()); }

    // Three requests for a.png give a.png, a-2.png and a-3.png; A.PNG after them gives A-4.PNG, as
    // the count is kept under the folded name.
    QString take(const QString &wanted)
    {
        const QString folded = wanted.toCaseFolded();
        QString name = wanted;
        if (m_taken.contains(folded)) {
            const QFileInfo info(wanted);
            const QString base = info.completeBaseName();
            const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
            // Counting on from the last number given, so that many copies of one picture
            // are named in one pass.
            int &n = m_next[folded];
            // A new counter starts at 0, hence the floor of 2. Each candidate is still tested,
            // since a picture may itself be called a-2.png.
            n = qMax(n, 2);
            do
                name = base + u'-' + QString::number(n++) + suffix;
            while (m_taken.contains(name.toCaseFolded()));
        }
        m_taken.insert(name.toCaseFolded());
        return name;
    }

private:
    QSet<QString> m_taken;
    QHash<QString, int> m_next; // the next number to try, by the wanted name case-folded
};

// One folder of the export, and its package: the theme and the pictures it needs.
struct ThemeSet
{
    QString suffix; // after DIR's name
    Theme theme;
    QList<ExportPicture> pictures;
};

// What the walk over the entries found.
struct Gathered
{
    QList<ThemeSet> sets;
    QList<ThemeWarning> entryLines; // one line for each entry renamed or left out by a limit
    QStringList missing, noCode, notPictures, outside;
    QSet<QString> unusable;
    int hidden = 0, values = 0, noPath = 0;
    QString icon;
    // The pictures fitted past what is held in memory, each in a file of its own until the
    // export has copied them, so that a pack of thousands of large ones stays bounded.
    std::shared_ptr<QTemporaryDir> fittedFiles;
};

// Decoded pictures of up to 32 Mi pixels times frames each: eight at once stay near 1 GiB.
constexpr int MaxFittingThreads = 8;
// The fitted pictures an export holds in memory until it writes them; the rest wait in files.
constexpr qint64 MaxFittedInMemory = qint64(256) * 1024 * 1024;

QString entryNumber(qsizetype index)
{
    return QString::number(index + 1);
}

// Each distinct picture fitted once, a few at a time: each may hold a decoded animation of
// many frames, so the threads are bounded whatever the machine has.
void fitPictures(const QStringList &sources, const TargetProfile &limits, const PictureFitter &fit,
    const QTemporaryDir *folder, QHash<QString, FittedFile> &fitted)
{
    if (sources.isEmpty())
        return;
    QThreadPool pool;
    pool.setMaxThreadCount(qBound(1, QThread::idealThreadCount(), MaxFittingThreads));
    QList<qsizetype> order(sources.size());
    std::iota(order.begin(), order.end(), 0);
    std::atomic<qint64> held = 0;
    const QList<FittedFile> results = QtConcurrent::blockingMapped(&pool, order, [&](qsizetype i) {
        FittedFile result = fit(sources.at(i), limits);
        if (result.outcome != FittedFile::Outcome::Fitted || !folder || !folder->isValid())
            return result;
        // Files cost the export a write, a read and a part of its sync each: only what would
        // not fit in memory goes into them.
        if (held.fetch_add(result.bytes.size()) + result.bytes.size() <= MaxFittedInMemory)
            return result;
        held.fetch_sub(result.bytes.size());
        // Where the file cannot be written, the bytes stay in memory: the export goes on.
        QFile file(folder->filePath(QString::number(i)));
        if (file.open(QIODevice::WriteOnly) && file.write(result.bytes) == result.bytes.size()
            && file.flush()) {
            result.file = file.fileName();
            result.bytes.clear();
        }
        return result;
    });
    for (qsizetype i = 0; i < sources.size(); ++i)
        fitted[sources.at(i)] = results.at(i);
}

// The entries and pictures of the theme (of its two sets, hidden entries apart, where asked).
Gathered gatherEntries(const SmilePack &pack, const ThemeFormat &format, const Theme &header,
    const ExportOptions &options)
{
    Gathered gathered;
    const bool apart = options.unlisted && !format.hiddenSetSuffix().isEmpty();
    gathered.sets.append({ QString(), header, {} });
    if (apart)
        gathered.sets.append({ QString(format.hiddenSetSuffix()), header, {} });
    const NameRule *rule = format.nameRule();
    std::optional<EmojiNamer> namer;
    if (rule)
        namer.emplace(*rule);
    const QString folder
        = format.pictureFolder().isEmpty() ? QString() : QString(format.pictureFolder()) + u'/';
    FreeNames freeNames(format.indexFile());
    QHash<QString, QString> nameOfSource;
    FolderListings listings;
    QHash<QString, bool> isPicture;
    const QString packRoot = QFileInfo(pack.PackDir).canonicalFilePath() + u'/';
    const auto finish = [&](qsizetype i, const QStringList &codes, const QString &source,
                            const FittedFile *fit) {
        const SmileItem &item = pack.Items.at(i);
        ThemeSet &set = gathered.sets[apart && item.Hidden ? 1 : 0];
        ThemeEntry entry { QString(), codes, item.Hidden, QString(), QString() };
        if (rule) {
            const ServerPicture picture = serverPicture(
                format, entryNumber(i), item.Path, source, options.toPng, fit, gathered.entryLines);
            if (!picture.taken)
                return;
            entry.name = namer->nameFor(codes, QFileInfo(source).completeBaseName());
            entry.file = folder + entry.name + u'.' + picture.type;
            set.pictures.append(
                { picture.file.isEmpty() ? source : picture.file, entry.file, picture.converted });
            if (!codes.contains(codeOfName(entry.name))) {
                gathered.entryLines.append({ ThemeWarning::Kind::Renamed, format.name(),
                    { entryNumber(i), codes.first(), entry.name } });
            }
        } else {
            entry.file = nameOfSource.value(source);
            if (entry.file.isEmpty() || format.needsOwnFiles()) {
                entry.file = freeNames.take(QFileInfo(source).fileName());
                nameOfSource.insert(source, entry.file);
                set.pictures.append({ source, entry.file, {} });
            }
        }
        set.theme.entries.append(entry);
        gathered.hidden += item.Hidden ? 1 : 0;
        gathered.values += item.Value != u"0" ? 1 : 0;
        if (set.theme.icon.isEmpty() && !pack.ButtonSmiley.isEmpty()
            && codes.contains(pack.ButtonSmiley))
            set.theme.icon = entry.file;
    };
    const bool fitting = rule && options.fit;
    struct Pending
    {
        qsizetype index;
        QStringList codes;
        QString source;
    };
    QList<Pending> pending;
    QStringList toFit;
    QHash<QString, FittedFile> fitted;
    const qsizetype count = pack.entriesInUse();
    for (qsizetype i = 0; i < count; ++i) {
        const SmileItem &item = pack.Items.at(i);
        const QStringList codes = exportCodes(item, gathered.unusable);
        if (item.Path.trimmed().isEmpty()) {
            ++gathered.noPath;
            continue;
        }
        const PictureLookup found = lookUpPicture(pack.PackDir, item.Path, &listings);
        if (!found.found || found.fileName.isEmpty()) {
            gathered.missing.append(item.Path);
            continue;
        }
        if (codes.isEmpty()) {
            gathered.noCode.append(item.Path);
            continue;
        }
        // A pack from the web may name any file: only pictures leave with the theme.
        const QString source = QFileInfo(found.fileName).canonicalFilePath();
        auto known = isPicture.constFind(source);
        if (known == isPicture.cend()) {
            known = isPicture.insert(source, pictureSize(source).isValid());
            if (*known && !source.startsWith(packRoot))
                gathered.outside.append(source);
        }
        if (!*known) {
            gathered.notPictures.append(item.Path);
            continue;
        }
        if (fitting) {
            // Named in the entries' order once every picture is fitted, so that an entry
            // left out takes no name from a later one.
            pending.append({ i, codes, source });
            if (!fitted.contains(source)) {
                fitted.insert(source, {});
                toFit.append(source);
            }
            continue;
        }
        finish(i, codes, source, nullptr);
    }
    if (fitting) {
        if (!toFit.isEmpty())
            gathered.fittedFiles = std::make_shared<QTemporaryDir>(
                QDir::tempPath() + u"/grinwright-fitted-XXXXXX"_s);
        fitPictures(toFit, fitLimitsOf(format), options.fit, gathered.fittedFiles.get(), fitted);
        for (const Pending &entry : std::as_const(pending))
            finish(entry.index, entry.codes, entry.source, &fitted[entry.source]);
    }
    gathered.icon = gathered.sets.constFirst().theme.icon;
    return gathered;
}

struct DetailField
{
    ThemeDetail detail;
    QString key; // as the tool's option names it
    const QString *text;
};

QList<DetailField> detailFields(const ThemeDetails &details)
{
    return { { ThemeDetail::License, u"license"_s, &details.license },
        { ThemeDetail::Homepage, u"homepage"_s, &details.homepage },
        { ThemeDetail::Category, u"category"_s, &details.category },
        { ThemeDetail::Description, u"description"_s, &details.description },
        { ThemeDetail::BaseUrl, u"base-url"_s, &details.baseUrl } };
}

// Misskey's columns: a licence of at most 1,024 characters, a category of at most 128;
// longer ones fail its import after the emoji of that name was already deleted.
constexpr qsizetype MaxDetail = 1024;
constexpr qsizetype MaxCategory = 128;

QString detailsRefusal(const ThemeDetails &details)
{
    for (const auto &[detail, key, text] : detailFields(details)) {
        const qsizetype cap = detail == ThemeDetail::Category ? MaxCategory : MaxDetail;
        if (text->size() > cap)
            return u"%1 longer than %2 characters"_s.arg(key).arg(cap);
        if (std::any_of(text->cbegin(), text->cend(), [](QChar c) { return c.unicode() < 0x20; }))
            return key + u" holds a line break or another control character"_s;
    }
    if (!details.baseUrl.isEmpty()) {
        const QUrl url(details.baseUrl, QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http")
            || url.host().isEmpty())
            return u"base-url is not an http or https address"_s;
    }
    return {};
}

// What the format cannot hold, one warning per kind.
QList<ThemeWarning> lossWarnings(const SmilePack &pack, const ThemeFormat &format,
    const QString &dirName, const QString &folderName, const Gathered &gathered,
    const ExportOptions &options)
{
    using Kind = ThemeWarning::Kind;
    QList<ThemeWarning> warnings;
    const QString formatId = format.name();
    const auto warn = [&](Kind kind, const QStringList &values = {}) {
        warnings.append({ kind, formatId, values });
    };
    const auto list = [&](Kind kind, const QStringList &names) {
        if (!names.isEmpty())
            warnings.append(
                ThemeWarning::listing(kind, formatId, { QString::number(names.size()) }, names));
    };
    if (gathered.noPath > 0)
        warn(Kind::NoPicture, { QString::number(gathered.noPath) });
    list(Kind::PicturesMissing, gathered.missing);
    list(Kind::NotPictures, gathered.notPictures);
    list(Kind::FromOutside, gathered.outside);
    list(Kind::NoCode, gathered.noCode);
    if (!gathered.unusable.isEmpty())
        warn(Kind::ControlCharacters, { QString::number(gathered.unusable.size()) });
    const bool apart = gathered.sets.size() > 1;
    if (gathered.hidden > 0 && !format.holdsHidden() && !apart)
        warn(Kind::NoHiddenFlag, { QString::number(gathered.hidden) });
    if (gathered.values > 0)
        warn(Kind::ValueNotKept, { QString::number(gathered.values) });
    if (!pack.SelectionSize.isEmpty())
        warn(Kind::SelectionSizeNotKept);
    QStringList lostHeader;
    for (int f = 0; f < HeaderFieldCount; ++f) {
        const auto field = static_cast<HeaderField>(f);
        if (field == HeaderField::SelectionSize || pack.header(field).isEmpty())
            continue;
        bool kept = format.holds(field);
        if (field == HeaderField::Name && !kept)
            kept = folderName == pack.Name;
        if (field == HeaderField::ButtonSmiley && kept)
            kept = !gathered.icon.isEmpty();
        if (!kept)
            lostHeader.append(headerKey(field));
    }
    if (!lostHeader.isEmpty())
        warn(Kind::HeaderNotKept, { lostHeader.join(u", "_s) });
    QStringList lostDetails;
    for (const auto &[detail, key, text] : detailFields(options.details)) {
        if (!text->isEmpty() && !format.holdsDetail(detail))
            lostDetails.append(key);
    }
    if (!lostDetails.isEmpty())
        warn(Kind::DetailsNotKept, { lostDetails.join(u", "_s) });
    if (format.wantsOtherFolderName(dirName))
        warn(Kind::FolderName, { QString(format.programName()), QString(format.folderSuffix()) });
    return warnings;
}

} // namespace

QStringList exportCodes(const SmileItem &item, QSet<QString> &unusable)
{
    QStringList codes;
    QSet<QString> seen; // beside the list, so that a long list of codes stays linear
    auto add = [&](const QString &code) {
        if (code.isEmpty() || seen.contains(code))
            return;
        seen.insert(code);
        // No index format can carry a line break or another control character in a code.
        if (std::any_of(code.cbegin(), code.cend(), [](QChar c) { return c.unicode() < 0x20; })) {
            unusable.insert(code);
            return;
        }
        codes.append(code);
    };
    add(item.PasteSmile.trimmed());
    for (const QString &code : item.Smiles.split(u' ', Qt::SkipEmptyParts))
        add(code);
    return codes;
}

ExportResult exportPack(const SmilePack &pack, const ThemeFormat &format, const QString &dir,
    const ExportOptions &options)
{
    ExportResult result;
    if (const QString refusal = detailsRefusal(options.details); !refusal.isEmpty()) {
        result.error = { ErrorNumber::InvalidPropertyValue, refusal };
        return result;
    }
    const QFileInfo dirInfo(QDir::cleanPath(QDir(dir).absolutePath()));
    const QString target = dirInfo.absoluteFilePath();
    if (dirInfo.exists() && !dirInfo.isDir()) {
        result.error = { ErrorNumber::FileAccess, target + u" is not a folder"_s };
        return result;
    }
    if (!QFileInfo(dirInfo.absolutePath()).isDir()) {
        result.error
            = { ErrorNumber::PathNotFound, dirInfo.absolutePath() + u": folder not found"_s };
        return result;
    }

    Theme header;
    const QString folderName = format.nameFromFolder(dirInfo.fileName());
    header.name = pack.Name.isEmpty() ? folderName : pack.Name;
    header.author = pack.Author;
    header.version = pack.Version;
    header.date = pack.Date;
    header.details = options.details;
    const Gathered gathered = gatherEntries(pack, format, header, options);
    result.warnings = lossWarnings(pack, format, dirInfo.fileName(), folderName, gathered, options);
    QList<ExportSet> sets;
    for (const ThemeSet &set : gathered.sets) {
        const QByteArray index = format.write(set.theme, result.warnings);
        if (index.size() > MaxIndexBytes) {
            result.error = { ErrorNumber::OutOfMemory,
                u"the theme's index would be larger than %1 bytes"_s.arg(MaxIndexBytes) };
            return result;
        }
        sets.append({ set.suffix, index, set.pictures });
    }
    result.warnings.append(gathered.entryLines);

    QList<ThemeWarning> renamed;
    for (const ThemeWarning &line : gathered.entryLines) {
        if (line.kind == ThemeWarning::Kind::Renamed)
            renamed.append(line);
    }
    if (!renamed.isEmpty() && options.confirmNames && !options.confirmNames(renamed)) {
        result.cancelled = true;
        return result;
    }
    if (PackError error
        = writeExportSets(dirInfo, format, sets, options.archive, result.written, result.leftAlone))
        result.error = error;
    return result;
}

ExportResult exportPack(
    const SmilePack &pack, const ThemeFormat &format, const QString &dir, bool archive)
{
    ExportOptions options;
    options.archive = archive;
    return exportPack(pack, format, dir, options);
}
