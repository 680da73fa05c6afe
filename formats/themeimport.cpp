#include "themeimport.h"

#include "filebytes.h"
#include "fileplacement.h"
#include "packwriter.h"
#include "picturelookup.h"
#include "picturesize.h"
#include "themeformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

struct Located
{
    const ThemeFormat *format = nullptr;
    QString folder;
};

Located indexIn(const QString &folder)
{
    for (const ThemeFormat *format : themeFormats()) {
        if (QFileInfo(QDir(folder).filePath(format->indexFile())).isFile())
            return { format, folder };
    }
    return {};
}

// The theme's folder: the folder itself, or the one folder an archive's top holds.
Located findTheme(const QString &folder)
{
    if (Located found = indexIn(folder); found.format)
        return found;
    const QStringList subfolders = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (subfolders.size() == 1)
        return indexIn(QDir(folder).filePath(subfolders.first()));
    return {};
}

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

QString archiveBaseName(const QString &path)
{
    QString name = QFileInfo(path).fileName();
    for (const QLatin1StringView suffix : { ".tar.gz"_L1, ".tgz"_L1, ".zip"_L1, ".jisp"_L1 }) {
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            return name.chopped(suffix.size());
    }
    return QFileInfo(path).completeBaseName();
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
        const QFileInfo wanted(QDir(themeDir).filePath(name));
        const QStringList same
            = listings.filesStartingWith(wanted.absolutePath(), wanted.fileName() + u'.');
        if (!same.isEmpty())
            found = wanted.dir().filePath(same.first());
    }
    // A link may point anywhere; only what really lies in the theme is taken.
    const QString real = QFileInfo(found).canonicalFilePath();
    return isInside(real, themeDir) ? real : QString();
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

} // namespace

ImportResult importTheme(const QString &source, const QString &outPack, const ArchiveLimits &limits)
{
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists())
        return failed(ErrorNumber::FileNotFound, source + u": file not found"_s);
    const QFileInfo outInfo(QDir(outPack).absolutePath());
    const QString outDir = QFileInfo(outInfo.absolutePath()).canonicalFilePath();
    if (outDir.isEmpty())
        return failed(ErrorNumber::PathNotFound, outInfo.absolutePath() + u": folder not found"_s);
    if (outInfo.isDir())
        return failed(ErrorNumber::FileAccess, outPack + u" is a folder"_s);

    // An archive is unpacked into a folder of our own, dropped afterwards.
    QTemporaryDir unpacked;
    QString searched;
    QString fallbackName;
    bool fromArchive = false;
    if (sourceInfo.isDir()) {
        searched = sourceInfo.canonicalFilePath();
        fallbackName = sourceInfo.fileName();
    } else if (looksLikeArchive(source)) {
        if (!unpacked.isValid())
            return failed(ErrorNumber::FileAccess, u"no temporary folder to unpack into"_s);
        if (PackError error = extractThemeArchive(source, unpacked.path(), limits))
            return failed(error.number, error.description);
        searched = QFileInfo(unpacked.path()).canonicalFilePath();
        fallbackName = archiveBaseName(source);
        fromArchive = true;
    } else {
        // The index file itself names its folder.
        searched = sourceInfo.canonicalPath();
        fallbackName = QFileInfo(searched).fileName();
    }
    const Located theme = findTheme(searched);
    if (!theme.format)
        return failed(ErrorNumber::FileAccess,
            source
                + u": no theme found (none of emoticons.xml, theme, Emoticons.plist, "
                  "icondef.xml, theme.js)"_s);
    const QString themeDir = QFileInfo(theme.folder).canonicalFilePath();
    if (theme.folder != searched)
        fallbackName = QFileInfo(theme.folder).fileName();

    const QString indexPath = QDir(themeDir).filePath(theme.format->indexFile());
    if (QFileInfo(indexPath).size() > MaxIndexBytes)
        return failed(
            ErrorNumber::OutOfMemory, indexPath + u": larger than %1 bytes"_s.arg(MaxIndexBytes));
    QByteArray bytes;
    if (PackError error = readWholeFile(indexPath, bytes))
        return failed(error.number, indexPath + u": cannot read"_s);
    Theme read;
    QString why;
    if (!theme.format->read(bytes, read, why))
        return failed(ErrorNumber::FileAccess,
            QFileInfo(source).fileName() + u": "_s + theme.format->indexFile() + u": "_s + why);
    if (read.name.isEmpty())
        read.name = theme.format->nameFromFolder(fallbackName);

    ImportResult result;
    const QString formatName = theme.format->name();
    result.warnings = read.readNotes;

    // Pictures in OUT's folder already are named where they are; others are copied in.
    const bool inPlace = !fromArchive && isInside(themeDir, outDir);
    const QString pictureDir = inPlace ? themeDir : outDir + u'/' + folderNameFor(read.name);
    QHash<QString, QString> targetOf; // picture in the theme -> where the pack has it
    QList<std::pair<QString, QString>> copies;
    QStringList missing, leftOut;
    QSet<QString> leftOutSeen;
    int overCap = 0;
    QSize largest;
    SmilePack &pack = result.pack;
    QString buttonCode;
    FolderListings listings;
    QHash<QString, QString> pictureOf; // the entry's file -> the picture in the theme
    for (const ThemeEntry &entry : std::as_const(read.entries)) {
        auto known = pictureOf.constFind(entry.file);
        if (known == pictureOf.constEnd())
            known = pictureOf.insert(entry.file, pictureFile(themeDir, entry.file, listings));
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
            if (!inPlace)
                copies.append({ picture, target });
            const QSize size = pictureSize(picture);
            if (size.isValid()
                && qint64(size.width()) * size.height()
                    > qint64(largest.width()) * qMax(0, largest.height()))
                largest = size;
        }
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
        pack.Items.append(item);
        if (!read.icon.isEmpty() && buttonCode.isEmpty() && entry.file == read.icon
            && !codes.isEmpty())
            buttonCode = item.PasteSmile;
    }
    using Kind = ThemeWarning::Kind;
    if (!missing.isEmpty()) {
        result.warnings.append(ThemeWarning::listing(
            Kind::PicturesMissing, formatName, { QString::number(missing.size()) }, missing));
    }
    if (!leftOut.isEmpty())
        result.warnings.append(
            ThemeWarning::listing(Kind::CodesWithSpace, formatName, {}, leftOut));
    if (overCap > 0) {
        result.warnings.append({ Kind::PastCap, formatName,
            { QString::number(overCap), QString::number(SmilePack::MaxCount) } });
    }

    // A pack without entries is no pack to the editor (it refuses to open one): nothing is
    // written for a theme that gives none.
    if (pack.Items.isEmpty())
        return failed(ErrorNumber::InvalidPropertyValue,
            indexPath + u": no entry with a picture and a code to import"_s);
    pack.Count = qint16(pack.Items.size());
    pack.Name = read.name;
    pack.Author = read.author;
    pack.Date = read.date;
    pack.Version = read.version;
    pack.SelectionSize = largest.isValid() && !largest.isEmpty()
        ? u"%1,%2"_s.arg(largest.width()).arg(largest.height())
        : u"25,25"_s;
    pack.ButtonSmiley = !buttonCode.isEmpty() ? buttonCode
        : pack.Items.isEmpty()                ? QString()
                                              : pack.Items.first().PasteSmile;
    pack.PackFile = outDir + u'/' + outInfo.fileName();
    pack.PackDir = outDir + u'/';
    pack.PackTitle = outInfo.fileName();

    // Copies are made beside their places first, then moved in with the pack written last.
    QTemporaryDir staging(outDir + u"/.grinwright-import-XXXXXX"_s);
    if (!staging.isValid())
        return failed(ErrorNumber::PermissionDenied, outDir + u": cannot write here"_s);
    FilePlacement placement(staging.path());
    for (qsizetype i = 0; i < copies.size(); ++i) {
        const QString staged = staging.filePath(u"copy-"_s + QString::number(i));
        if (!QFile::copy(copies[i].first, staged))
            return failed(ErrorNumber::FileAccess, u"cannot copy "_s + copies[i].first);
        if (PackError error = placement.makeFolders(QFileInfo(copies[i].second).path()))
            return failed(error.number, error.description);
        if (PackError error = placement.move(staged, copies[i].second))
            return failed(error.number, error.description);
    }
    if (PackError error = SavePack(pack))
        return failed(error.number, pack.PackFile + u": cannot write the pack"_s);
    placement.commit();
    return result;
}
