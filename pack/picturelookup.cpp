#include "picturelookup.h"

#include "packreader.h"

#include <QDir>
#include <QFileInfo>

namespace {

QStringList listing(const QString &folder, QDir::Filters kind)
{
    return QDir(folder).entryList(kind | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The entry of folder named like name, the exact name first, then any letter case.
QString matchEntry(
    const QString &folder, const QString &name, QDir::Filters kind, FolderListings *listings)
{
    const QString exact = QDir(folder).filePath(name);
    const QFileInfo exactInfo(exact);
    if (exactInfo.exists() && (kind == QDir::Dirs ? exactInfo.isDir() : exactInfo.isFile()))
        return exact;
    if (name == u"." || name == u"..")
        return {};
    // The listing also names links to FIFOs and devices as files; only what the link reaches
    // counts, so that the preview never opens a file that blocks or never ends.
    const QStringList entries = listings ? listings->names(folder, kind).value(name.toCaseFolded())
                                         : listing(folder, kind);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QString candidate = QDir(folder).filePath(entry);
        const QFileInfo info(candidate);
        if (kind == QDir::Dirs ? info.isDir() : info.isFile())
            return candidate;
    }
    return {};
}

bool holdsVisibleFile(const QString &folder)
{
    return !QDir(folder).entryList(QDir::Files).isEmpty();
}

} // namespace

const QHash<QString, QStringList> &FolderListings::names(const QString &folder, QDir::Filters kind)
{
    auto &cache = kind == QDir::Dirs ? m_folders : m_files;
    auto found = cache.find(folder);
    if (found == cache.end()) {
        QHash<QString, QStringList> byName;
        for (const QString &entry : listing(folder, kind))
            byName[entry.toCaseFolded()].append(entry);
        found = cache.insert(folder, byName);
    }
    return *found;
}

PictureLookup lookUpPicture(const QString &packDir, const QString &path, FolderListings *listings)
{
    QString name = trimSpaces(path).toString();
    // A picture outside the pack folder keeps its full name; joining it to the folder would
    // name a file that cannot exist.
    if (!QDir::isAbsolutePath(QString(name).replace(u'\\', u'/')))
        name = trimSpaces(QString(packDir + path)).toString();
    if (name.isEmpty())
        return { true, {} };
    name.replace(u'\\', u'/');

    const bool wantsFolder = name.endsWith(u'/');
    QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    QString current = name.startsWith(u'/') ? QStringLiteral("/") : QStringLiteral(".");
    // Most pictures are named exactly: one look at the whole name gives what the walk would.
    if (!wantsFolder && !parts.isEmpty()) {
        const QString exact = (current == u"/" ? current : current + u'/') + parts.join(u'/');
        const QFileInfo whole(exact);
        if (whole.isFile() && !whole.isHidden())
            return { true, exact };
    }
    const qsizetype folders = wantsFolder ? parts.size() : parts.size() - 1;
    for (qsizetype i = 0; i < folders; ++i) {
        current = matchEntry(current, parts.at(i), QDir::Dirs, listings);
        if (current.isEmpty())
            return {};
    }
    if (wantsFolder)
        return { holdsVisibleFile(current), {} };

    const QString file = matchEntry(current, parts.constLast(), QDir::Files, listings);
    if (file.isEmpty() || QFileInfo(file).isHidden())
        return {};
    return { true, file };
}
