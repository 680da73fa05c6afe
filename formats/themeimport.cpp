// SPDX-License-Identifier: GPL-3.0-or-later
#include "themeimport.h"

#include "packwriter.h"
#include "picturelookup.h"
#include "picturesize.h"
#include "staging.h"
#include "themeformat.h"
#include "themesource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// A file name for the picture folder, from a theme's name.
QString folderNameFor(const QString &themeName)
{
    QString name;
    for (const QChar c : themeName)
        name += (c.unicode() < 0x20 || u"/\\:*?\"<>|"_s.contains(c)) ? u'_' : c;
    name = name.trimmed();
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.isEmpty() ? u"theme"_s : name;
}

bool isInside(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + u'/');
}

// The picture an entry names, inside the theme folder only; KDE themes may leave out the
// extension.
QString pictureFile(const QString &themeDir, const QString &file, FolderListings &listings)
{
    const QString name = QString(file).replace(u'\\', u'/');
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.split(u'/').contains(u".."_s))
        return {};
    QString found = lookUpPicture(themeDir + u'/', name, &listings).fileName;
    if (found.isEmpty()) {
        // Compared by hand: as a name filter, a "[" in the name would be a broken pattern.
        const QFileInfo wanted(QDir(themeDir).filePath(name));
        const QStringList same
            = listings.filesStartingWith(wanted.absolutePath(), wanted.fileName() + u'.');
        if (!same.isEmpty())
            found = wanted.dir().filePath(same.first());
    }
    // A link may point anywhere; only what really lies in the theme is taken.
    const QString real = QFileInfo(found).canonicalFilePath();
    return isInside(real, themeDir) && QFileInfo(real).isFile() ? real : QString();
}

// A pack holds a code in a space-separated, quoted field.
bool fitsPack(const QString &code)
{
    return !std::any_of(code.cbegin(), code.cend(),
        [](QChar c) { return c == u' ' || c == u'"' || c.unicode() < 0x20; });
}

ImportResult failed(int number, const QString &message)
{
    ImportResult result;
    result.error = { number, message };
    return result;
}

ImportResult failed(const PackError &error)
{
    ImportResult result;
    result.error = error;
    return result;
}

// A name in outDir that nothing holds yet: the theme's own, else with "-2", "-3" ... added.
QString freeFolderName(const QString &outDir, const QString &wanted)
{
    QString name = wanted;
    for (int n = 2;
         QFileInfo(outDir + u'/' + name).exists() || QFileInfo(outDir + u'/' + name).isSymLink();
         ++n)
        name = wanted + u'-' + QString::number(n);
    return name;
}

// The entry of the pack for a theme's, its picture at target; the codes a pack cannot hold
// are left out, and listed once.
SmileItem itemFor(const ThemeEntry &entry, const QString &target, const QString &outDir,
    QStringList &leftOut, QSet<QString> &leftOutSeen)
{
    QStringList codes;
    QSet<QString> seen; // beside the list: an entry may hold a great many codes
    for (const QString &code : entry.codes) {
        if (code.isEmpty() || seen.contains(code))
            continue;
        seen.insert(code);
        if (fitsPack(code))
            codes.append(code);
        else if (!leftOutSeen.contains(code)) {
            leftOutSeen.insert(code);
            leftOut.append(code);
        }
    }
    SmileItem item;
    item.Path = QDir(outDir).relativeFilePath(target).replace(u'/', u'\\');
    item.Value = u"0"_s;
    item.Smiles = codes.join(u' ');
    item.PasteSmile = codes.value(0);
    item.Hidden = entry.hidden;
    return item;
}

// The file an address names, as a file name of the pack's picture folder.
QString fileNameOfAddress(const QString &address)
{
    QString name = QUrl(address).fileName();
    QString safe;
    for (const QChar c : std::as_const(name))
        safe += (c.unicode() < 0x20 || u"/\\:*?\"<>|"_s.contains(c)) ? u'_' : c;
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    return safe.isEmpty() ? u"picture"_s : safe.left(200);
}

// The pack's entries from the theme's, and the pictures to bring in beside it.
struct MappedTheme
{
    QList<ThemeWarning> warnings;
    QList<std::pair<QString, QString>> copies; // picture in the theme -> name below the folder
    QSize largest;
    QString buttonCode;
};

MappedTheme mapEntries(const Theme &read, const QString &formatName, const QString &themeDir,
    const QString &pictureDir, bool copied, const QString &outDir, SmilePack &pack)
{
    MappedTheme mapped;
    QHash<QString, QString> targetOf; // picture in the theme -> where the pack has it
    QStringList missing, leftOut, addresses;
    QSet<QString> leftOutSeen;
    int overCap = 0;
    FolderListings listings;
    QHash<QString, QString> pictureOf; // the entry's file -> the picture in the theme
    for (const ThemeEntry &entry : std::as_const(read.entries)) {
        if (!entry.url.isEmpty()) {
            if (pack.Items.size() >= SmilePack::MaxCount) {
                ++overCap;
                continue;
            }
            // Named where the picture would lie once fetched; nothing is fetched.
            addresses.append(entry.url);
            pack.Items.append(itemFor(entry, pictureDir + u'/' + fileNameOfAddress(entry.url),
                outDir, leftOut, leftOutSeen));
            continue;
        }
        auto known = pictureOf.constFind(entry.file);
        if (known == pictureOf.constEnd()) {
            QString found = pictureFile(themeDir, entry.file, listings);
            if (found.isEmpty() && !entry.otherFile.isEmpty())
                found = pictureFile(themeDir, entry.otherFile, listings);
            known = pictureOf.insert(entry.file, found);
        }
        const QString &picture = *known;
        if (picture.isEmpty()) {
            missing.append(entry.file);
            continue;
        }
        if (pack.Items.size() >= SmilePack::MaxCount) {
            ++overCap;
            continue;
        }
        QString target = targetOf.value(picture);
        if (target.isEmpty()) {
            target = pictureDir + picture.mid(themeDir.size());
            targetOf.insert(picture, target);
            if (copied)
                mapped.copies.append({ picture, picture.mid(themeDir.size() + 1) });
            const QSize size = pictureSize(picture);
            if (size.isValid()
                && qint64(size.width()) * size.height()
                    > qint64(mapped.largest.width()) * qMax(0, mapped.largest.height()))
                mapped.largest = size;
        }
        const SmileItem &item
            = pack.Items.emplace_back(itemFor(entry, target, outDir, leftOut, leftOutSeen));
        if (!read.icon.isEmpty() && mapped.buttonCode.isEmpty() && entry.file == read.icon
            && !item.PasteSmile.isEmpty())
            mapped.buttonCode = item.PasteSmile;
    }
    using Kind = ThemeWarning::Kind;
    if (!missing.isEmpty()) {
        mapped.warnings.append(ThemeWarning::listing(
            Kind::PicturesMissing, formatName, { QString::number(missing.size()) }, missing));
    }
    if (!leftOut.isEmpty())
        mapped.warnings.append(
            ThemeWarning::listing(Kind::CodesWithSpace, formatName, {}, leftOut));
    if (!addresses.isEmpty()) {
        mapped.warnings.append(ThemeWarning::listing(
            Kind::NotFetched, formatName, { QString::number(addresses.size()) }, addresses));
    }
    if (overCap > 0) {
        mapped.warnings.append({ Kind::PastCap, formatName,
            { QString::number(overCap), QString::number(SmilePack::MaxCount) } });
    }
    return mapped;
}

// The pictures copied (or, out of a package, moved) into one new folder and the pack written
// in the staging folder, then both moved into place at once.
PackError placeFiles(const SmilePack &pack, const MappedTheme &mapped, const FoundTheme &found,
    const QString &pictureDir, const ArchiveLimits &limits, Staging &staging)
{
    if (!mapped.copies.isEmpty()) {
        qint64 total = 0;
        for (const auto &[picture, name] : mapped.copies) {
            total += QFileInfo(picture).size();
            if (total > limits.maxTotalBytes)
                return { ErrorNumber::OutOfMemory,
                    u"%1: pictures of more than %2 bytes"_s.arg(found.folder)
                        .arg(limits.maxTotalBytes) };
            if (PackError error = staging.makeFolder(QFileInfo(u"pictures/"_s + name).path()))
                return error;
            const QString staged = u"pictures/"_s + name;
            if (found.fromArchive) {
                if (!QFile::rename(picture, staging.filePath(staged)))
                    return { ErrorNumber::FileAccess, u"cannot move "_s + picture };
            } else if (PackError error = staging.copyIn(picture, staged)) {
                return error;
            }
        }
        staging.plan(u"pictures"_s, pictureDir);
    }
    if (PackError error = staging.write(u"pack"_s, packBytes(pack)))
        return error;
    // A link keeps pointing where it did; the file it names is what the pack replaces.
    QString packTarget = pack.PackFile;
    if (QFileInfo(packTarget).isSymLink() && QFileInfo(packTarget).isFile())
        packTarget = QFileInfo(packTarget).canonicalFilePath();
    if (QFileInfo(packTarget).isFile())
        QFile::setPermissions(staging.filePath(u"pack"_s), QFileInfo(packTarget).permissions());
    staging.plan(u"pack"_s, packTarget);
    return staging.place();
}

} // namespace

ImportResult importTheme(const QString &source, const QString &outPack, const ArchiveLimits &limits,
    const ThemeFormat *format)
{
    const QFileInfo outInfo(QDir(outPack).absolutePath());
    const QString outDir = QFileInfo(outInfo.absolutePath()).canonicalFilePath();
    if (outDir.isEmpty())
        return failed(ErrorNumber::PathNotFound, outInfo.absolutePath() + u": folder not found"_s);
    if (outInfo.isDir())
        return failed(ErrorNumber::FileAccess, outPack + u" is a folder"_s);
    if (!QFileInfo::exists(source) && !QFileInfo(source).isSymLink())
        return failed(ErrorNumber::FileNotFound, source + u": file not found"_s);

    // Everything is made beside the pack, where one rename puts it in place.
    Staging staging(outDir, u"import");
    // The folders it left alone are reported whether or not the import then fails.
    const auto refused = [&staging](const PackError &error) {
        ImportResult result = failed(error);
        result.leftAlone = staging.leftAlone();
        return result;
    };
    if (staging.error())
        return refused(staging.error());
    FoundTheme found;
    if (PackError error = findTheme(source, staging, limits, found, format))
        return refused(error);
    Theme read;
    if (PackError error = readIndex(found, source, limits, read))
        return refused(error);

    // Pictures in OUT's folder already are named where they are; others go into a new folder.
    const bool inPlace = !found.fromArchive && isInside(found.folder, outDir);
    QString pictureDir = found.folder;
    ImportResult result;
    result.warnings = read.readNotes;
    result.leftAlone = staging.leftAlone();
    if (!inPlace) {
        const QString wanted = folderNameFor(read.name);
        const QString name = freeFolderName(outDir, wanted);
        pictureDir = outDir + u'/' + name;
        if (name != wanted) {
            result.warnings.append(
                { ThemeWarning::Kind::FolderTaken, found.format->name(), { wanted, name } });
        }
    }
    SmilePack &pack = result.pack;
    const MappedTheme mapped
        = mapEntries(read, found.format->name(), found.folder, pictureDir, !inPlace, outDir, pack);
    result.warnings.append(mapped.warnings);
    // A pack without entries is no pack to the editor (it refuses to open one): nothing is
    // written for a theme that gives none.
    if (pack.Items.isEmpty())
        return refused({ ErrorNumber::InvalidPropertyValue,
            found.indexPath + u": no entry with a picture and a code to import"_s });
    pack.Count = qint16(pack.Items.size());
    pack.Name = read.name;
    pack.Author = read.author;
    pack.Date = read.date;
    pack.Version = read.version;
    pack.SelectionSize = mapped.largest.isValid() && !mapped.largest.isEmpty()
        ? u"%1,%2"_s.arg(mapped.largest.width()).arg(mapped.largest.height())
        : u"25,25"_s;
    pack.ButtonSmiley
        = !mapped.buttonCode.isEmpty() ? mapped.buttonCode : pack.Items.first().PasteSmile;
    pack.PackFile = outDir + u'/' + outInfo.fileName();
    pack.PackDir = outDir + u'/';
    pack.PackTitle = outInfo.fileName();

    if (PackError error = placeFiles(pack, mapped, found, pictureDir, limits, staging))
        return refused(error);
    return result;
}
