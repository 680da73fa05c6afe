#include "themeexport.h"

#include "picturelookup.h"
#include "picturesize.h"
#include "staging.h"
#include "themearchive.h"
#include "themeformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The entry's codes with the pasted one first, each once, in their order.
QStringList codesOf(const SmileItem &item, QSet<QString> &unusable)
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

// File names not yet taken in the theme folder, letter case ignored (Adium's and Windows' file
// systems fold it).
class FreeNames
{
public:
    explicit FreeNames(const QString &reserved) { m_taken.insert(reserved.toCaseFolded()); }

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

struct Picture
{
    QString source;
    QString name; // in the theme folder
};

// The theme is made whole in a staging folder where one rename puts it in place: beside DIR
// when DIR is new, else on DIR's own file system (a mount point, a link to a folder
// elsewhere), with the package staged beside DIR.
PackError writeTheme(const QFileInfo &dirInfo, const ThemeFormat &format, const QByteArray &index,
    const QList<Picture> &pictures, bool archive, QStringList &written, QStringList &leftAlone)
{
    const QString target = dirInfo.absoluteFilePath();
    const QString parent = dirInfo.absolutePath();
    const bool exists = dirInfo.exists();
    const QString realDir = exists ? dirInfo.canonicalFilePath() : target;
    // A later run undoes a killed one only inside the folder that holds its staging folder:
    // DIR that is a link to a folder elsewhere is staged there.
    const bool apart = exists
        && (QFileInfo(realDir).absolutePath() != QFileInfo(parent).canonicalFilePath()
            || !onSameFileSystem(realDir, parent));
    Staging staging(apart ? realDir : parent, u"export");
    leftAlone.append(staging.leftAlone());
    if (staging.error())
        return staging.error();
    if (PackError error = staging.makeFolder(u"theme"_s))
        return error;
    if (PackError error = staging.write(u"theme/"_s + format.indexFile(), index))
        return error;
    QList<ArchiveMember> members { { format.indexFile(),
        staging.filePath(u"theme/"_s + format.indexFile()) } };
    for (const Picture &picture : pictures) {
        if (PackError error = staging.copyIn(picture.source, u"theme/"_s + picture.name))
            return error;
        members.append({ picture.name, staging.filePath(u"theme/"_s + picture.name) });
    }
    if (!exists) {
        staging.plan(u"theme"_s, target);
    } else {
        for (const ArchiveMember &member : std::as_const(members))
            staging.plan(u"theme/"_s + member.first, realDir + u'/' + member.first);
    }

    const QString archivePath = target + u'.' + format.archiveExtension();
    std::optional<Staging> packageStaging;
    if (archive) {
        Staging &beside = apart ? packageStaging.emplace(parent, u"export") : staging;
        if (packageStaging)
            leftAlone.append(packageStaging->leftAlone());
        if (beside.error())
            return beside.error();
        if (PackError error = writeThemeArchiveFile(
                beside.filePath(u"package"_s), format.archiveKind(), dirInfo.fileName(), members))
            return error;
        beside.plan(u"package"_s, archivePath);
    }
    if (PackError error = staging.place())
        return error;
    if (packageStaging) {
        if (PackError error = packageStaging->place()) {
            staging.revert();
            return error;
        }
    }
    written.append(target + u'/' + format.indexFile());
    if (archive)
        written.append(archivePath);
    return {};
}

// DIR may be new, but its parent must be there; what stands at DIR must be a folder.
PackError checkTarget(const QFileInfo &dirInfo)
{
    if (dirInfo.exists() && !dirInfo.isDir())
        return { ErrorNumber::FileAccess, dirInfo.absoluteFilePath() + u" is not a folder"_s };
    if (!QFileInfo(dirInfo.absolutePath()).isDir())
        return { ErrorNumber::PathNotFound, dirInfo.absolutePath() + u": folder not found"_s };
    return {};
}

// The theme as the pack gives it, the pictures it needs, and what of the pack's entries it
// cannot take.
struct Gathered
{
    Theme theme;
    QList<Picture> pictures;
    QStringList missing, noCode, notPictures, outside;
    QSet<QString> unusable;
    int hidden = 0, values = 0, noPath = 0;
};

// Takes the pack's entries one by one into a theme; each picture is sized once and named once
// (once per entry for a format that needs own files).
class EntryGatherer
{
public:
    EntryGatherer(const SmilePack &pack, const ThemeFormat &format, Gathered &gathered)
        : m_pack(pack)
        , m_format(format)
        , m_gathered(gathered)
        , m_freeNames(format.indexFile())
        , m_packRoot(QFileInfo(pack.PackDir).canonicalFilePath() + u'/')
    { }

    void take(const SmileItem &item)
    {
        const QStringList codes = codesOf(item, m_gathered.unusable);
        if (item.Path.trimmed().isEmpty()) {
            ++m_gathered.noPath;
            return;
        }
        const PictureLookup found = lookUpPicture(m_pack.PackDir, item.Path, &m_listings);
        if (!found.found || found.fileName.isEmpty()) {
            m_gathered.missing.append(item.Path);
            return;
        }
        if (codes.isEmpty()) {
            m_gathered.noCode.append(item.Path);
            return;
        }
        // A pack from the web may name any file: only pictures leave with the theme.
        const QString source = QFileInfo(found.fileName).canonicalFilePath();
        if (!isPicture(source)) {
            m_gathered.notPictures.append(item.Path);
            return;
        }
        const QString name = nameFor(source);
        m_gathered.theme.entries.append({ name, codes, item.Hidden });
        m_gathered.hidden += item.Hidden ? 1 : 0;
        m_gathered.values += item.Value != u"0" ? 1 : 0;
        if (m_gathered.theme.icon.isEmpty() && !m_pack.ButtonSmiley.isEmpty()
            && codes.contains(m_pack.ButtonSmiley))
            m_gathered.theme.icon = name;
    }

private:
    bool isPicture(const QString &source)
    {
        auto known = m_isPicture.constFind(source);
        if (known == m_isPicture.cend()) {
            known = m_isPicture.insert(source, pictureSize(source).isValid());
            if (*known && !source.startsWith(m_packRoot))
                m_gathered.outside.append(source);
        }
        return *known;
    }

    QString nameFor(const QString &source)
    {
        QString name = m_nameOfSource.value(source);
        if (name.isEmpty() || m_format.needsOwnFiles()) {
            name = m_freeNames.take(QFileInfo(source).fileName());
            m_nameOfSource.insert(source, name);
            m_gathered.pictures.append({ source, name });
        }
        return name;
    }

    const SmilePack &m_pack;
    const ThemeFormat &m_format;
    Gathered &m_gathered;
    FreeNames m_freeNames;
    const QString m_packRoot;
    QHash<QString, QString> m_nameOfSource;
    QHash<QString, bool> m_isPicture;
    FolderListings m_listings;
};

// folderName: the theme's name as the folder gives it.
Gathered gatherTheme(const SmilePack &pack, const ThemeFormat &format, const QString &folderName)
{
    Gathered gathered;
    Theme &theme = gathered.theme;
    theme.name = pack.Name.isEmpty() ? folderName : pack.Name;
    theme.author = pack.Author;
    theme.version = pack.Version;
    theme.date = pack.Date;
    EntryGatherer gatherer(pack, format, gathered);
    const qsizetype count = qBound(qsizetype(0), qsizetype(pack.Count), pack.Items.size());
    for (qsizetype i = 0; i < count; ++i)
        gatherer.take(pack.Items.at(i));
    return gathered;
}

// The header fields the pack has and the theme does not keep, by their keys.
QStringList lostHeaderFields(
    const SmilePack &pack, const ThemeFormat &format, const QString &folderName, const Theme &theme)
{
    QStringList lost;
    for (int f = 0; f < HeaderFieldCount; ++f) {
        const auto field = static_cast<HeaderField>(f);
        if (field == HeaderField::SelectionSize || pack.header(field).isEmpty())
            continue;
        bool kept = format.holds(field);
        if (field == HeaderField::Name && !kept)
            kept = folderName == pack.Name;
        if (field == HeaderField::ButtonSmiley && kept)
            kept = !theme.icon.isEmpty();
        if (!kept)
            lost.append(headerKey(field));
    }
    return lost;
}

// What the format cannot hold, one warning per kind, in the order the user reads them.
QList<ThemeWarning> lossWarnings(const SmilePack &pack, const ThemeFormat &format,
    const Gathered &gathered, const QString &folderName, const QString &dirName)
{
    using Kind = ThemeWarning::Kind;
    QList<ThemeWarning> warnings;
    const QString formatId = format.name();
    const auto warn = [&](Kind kind, const QStringList &values = {}) {
        warnings.append({ kind, formatId, values });
    };
    const auto list = [&](Kind kind, const QStringList &names) {
        if (!names.isEmpty()) {
            warnings.append(
                ThemeWarning::listing(kind, formatId, { QString::number(names.size()) }, names));
        }
    };
    if (gathered.noPath > 0)
        warn(Kind::NoPicture, { QString::number(gathered.noPath) });
    list(Kind::PicturesMissing, gathered.missing);
    list(Kind::NotPictures, gathered.notPictures);
    list(Kind::FromOutside, gathered.outside);
    list(Kind::NoCode, gathered.noCode);
    if (!gathered.unusable.isEmpty())
        warn(Kind::ControlCharacters, { QString::number(gathered.unusable.size()) });
    if (gathered.hidden > 0 && !format.holdsHidden())
        warn(Kind::NoHiddenFlag, { QString::number(gathered.hidden) });
    if (gathered.values > 0)
        warn(Kind::ValueNotKept, { QString::number(gathered.values) });
    if (!pack.SelectionSize.isEmpty())
        warn(Kind::SelectionSizeNotKept);
    const QStringList lostHeader = lostHeaderFields(pack, format, folderName, gathered.theme);
    if (!lostHeader.isEmpty())
        warn(Kind::HeaderNotKept, { lostHeader.join(u", "_s) });
    if (format.wantsOtherFolderName(dirName))
        warn(Kind::FolderName, { QString(format.programName()), QString(format.folderSuffix()) });
    return warnings;
}

} // namespace

ExportResult exportPack(
    const SmilePack &pack, const ThemeFormat &format, const QString &dir, bool archive)
{
    ExportResult result;
    const QFileInfo dirInfo(QDir::cleanPath(QDir(dir).absolutePath()));
    if (PackError error = checkTarget(dirInfo)) {
        result.error = error;
        return result;
    }
    const QString folderName = format.nameFromFolder(dirInfo.fileName());
    const Gathered gathered = gatherTheme(pack, format, folderName);
    result.warnings = lossWarnings(pack, format, gathered, folderName, dirInfo.fileName());
    const QByteArray index = format.write(gathered.theme, result.warnings);
    if (index.size() > MaxIndexBytes) {
        result.error = { ErrorNumber::OutOfMemory,
            u"the theme's index would be larger than %1 bytes"_s.arg(MaxIndexBytes) };
        return result;
    }
    result.error = writeTheme(
        dirInfo, format, index, gathered.pictures, archive, result.written, result.leftAlone);
    return result;
}
