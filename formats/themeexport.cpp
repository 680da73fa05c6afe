#include "themeexport.h"

#include "formatregistry.h"
#include "picturelookup.h"
#include "picturesize.h"
#include "staging.h"
#include "themearchive.h"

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

} // namespace

ExportResult exportPack(
    const SmilePack &pack, QStringView formatName, const QString &dir, bool archive)
{
    ExportResult result;
    const ThemeFormat *format = themeFormat(formatName);
    if (!format) {
        result.error = { ErrorNumber::InvalidPropertyValue,
            u"unknown format \"%1\" (%2)"_s.arg(formatName, themeFormatNames()) };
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

    // The theme, and the pictures it needs.
    Theme theme;
    const QString folderName = format->nameFromFolder(dirInfo.fileName());
    theme.name = pack.Name.isEmpty() ? folderName : pack.Name;
    theme.author = pack.Author;
    theme.version = pack.Version;
    theme.date = pack.Date;
    FreeNames freeNames(format->indexFile());
    QHash<QString, QString> nameOfSource;
    QList<Picture> pictures;
    FolderListings listings;
    QStringList missing, noCode, notPictures, outside;
    QSet<QString> unusable;
    QHash<QString, bool> isPicture;
    const QString packRoot = QFileInfo(pack.PackDir).canonicalFilePath() + u'/';
    int hidden = 0, values = 0, noPath = 0;
    const qsizetype count = qBound(qsizetype(0), qsizetype(pack.Count), pack.Items.size());
    for (qsizetype i = 0; i < count; ++i) {
        const SmileItem &item = pack.Items.at(i);
        const QStringList codes = codesOf(item, unusable);
        if (item.Path.trimmed().isEmpty()) {
            ++noPath;
            continue;
        }
        const PictureLookup found = lookUpPicture(pack.PackDir, item.Path, &listings);
        if (!found.found || found.fileName.isEmpty()) {
            missing.append(item.Path);
            continue;
        }
        if (codes.isEmpty()) {
            noCode.append(item.Path);
            continue;
        }
        // A pack from the web may name any file: only pictures leave with the theme.
        const QString source = QFileInfo(found.fileName).canonicalFilePath();
        auto known = isPicture.constFind(source);
        if (known == isPicture.cend()) {
            known = isPicture.insert(source, pictureSize(source).isValid());
            if (*known && !source.startsWith(packRoot))
                outside.append(source);
        }
        if (!*known) {
            notPictures.append(item.Path);
            continue;
        }
        QString name = nameOfSource.value(source);
        if (name.isEmpty() || format->needsOwnFiles()) {
            name = freeNames.take(QFileInfo(source).fileName());
            nameOfSource.insert(source, name);
            pictures.append({ source, name });
        }
        theme.entries.append({ name, codes, item.Hidden });
        hidden += item.Hidden ? 1 : 0;
        values += item.Value != u"0" ? 1 : 0;
        if (theme.icon.isEmpty() && !pack.ButtonSmiley.isEmpty()
            && codes.contains(pack.ButtonSmiley))
            theme.icon = name;
    }

    // What the format cannot hold, one warning per kind.
    using Kind = ThemeWarning::Kind;
    QList<ThemeWarning> &warnings = result.warnings;
    const QString formatId = format->name();
    const auto warn = [&](Kind kind, const QStringList &values = {}) {
        warnings.append({ kind, formatId, values });
    };
    if (noPath > 0)
        warn(Kind::NoPicture, { QString::number(noPath) });
    if (!missing.isEmpty()) {
        warnings.append(ThemeWarning::listing(
            Kind::PicturesMissing, formatId, { QString::number(missing.size()) }, missing));
    }
    if (!notPictures.isEmpty()) {
        warnings.append(ThemeWarning::listing(
            Kind::NotPictures, formatId, { QString::number(notPictures.size()) }, notPictures));
    }
    if (!outside.isEmpty()) {
        warnings.append(ThemeWarning::listing(
            Kind::FromOutside, formatId, { QString::number(outside.size()) }, outside));
    }
    if (!noCode.isEmpty()) {
        warnings.append(ThemeWarning::listing(
            Kind::NoCode, formatId, { QString::number(noCode.size()) }, noCode));
    }
    if (!unusable.isEmpty())
        warn(Kind::ControlCharacters, { QString::number(unusable.size()) });
    if (hidden > 0 && !format->holdsHidden())
        warn(Kind::NoHiddenFlag, { QString::number(hidden) });
    if (values > 0)
        warn(Kind::ValueNotKept, { QString::number(values) });
    if (!pack.SelectionSize.isEmpty())
        warn(Kind::SelectionSizeNotKept);
    QStringList lostHeader;
    for (int f = 0; f < HeaderFieldCount; ++f) {
        const auto field = static_cast<HeaderField>(f);
        if (field == HeaderField::SelectionSize || pack.header(field).isEmpty())
            continue;
        bool kept = format->holds(field);
        if (field == HeaderField::Name && !kept)
            kept = folderName == pack.Name;
        if (field == HeaderField::ButtonSmiley && kept)
            kept = !theme.icon.isEmpty();
        if (!kept)
            lostHeader.append(headerKey(field));
    }
    if (!lostHeader.isEmpty())
        warn(Kind::HeaderNotKept, { lostHeader.join(u", "_s) });
    if (format->wantsOtherFolderName(dirInfo.fileName()))
        warn(Kind::FolderName, { QString(format->programName()), QString(format->folderSuffix()) });
    const QByteArray index = format->write(theme, warnings);
    if (index.size() > MaxIndexBytes) {
        result.error = { ErrorNumber::OutOfMemory,
            u"the theme's index would be larger than %1 bytes"_s.arg(MaxIndexBytes) };
        return result;
    }

    if (PackError error
        = writeTheme(dirInfo, *format, index, pictures, archive, result.written, result.leftAlone))
        result.error = error;
    return result;
}
