// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturelookup.h"

#include "packreader.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

constexpr QDir::Filters AlsoListed = QDir::Hidden | QDir::NoDotAndDotDot;

// The path of an entry of folder; cheaper than QDir::filePath, which a walk calls per entry.
QString entryPath(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

bool isKind(const QString &fileName, QDir::Filters kind)
{
    const QFileInfo info(fileName);
    return kind == QDir::Dirs ? info.isDir() : info.isFile();
}

// The entry of folder named like name, the exact name first, then any letter case.
QString matchEntry(const QString &folder, const QString &name, QDir::Filters kind)
{
    const QString exact = QDir(folder).filePath(name);
    if (isKind(exact, kind))
        return exact;
    if (name == u"." || name == u"..")
        return {};
    // The listing also names links to FIFOs and devices as files; only what the link reaches
    // counts, so that the preview never opens a file that blocks or never ends. Names in
    // other letter case are tried in the order of their characters: the folder's own order
    // (or a sort that ignores case) would leave which of them is taken to chance.
    QStringList alike;
    for (const QString &entry : QDir(folder).entryList(kind | AlsoListed, QDir::Unsorted)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            alike.append(entry);
    }
    std::sort(alike.begin(), alike.end());
    for (const QString &entry : std::as_const(alike)) {
        const QString candidate = QDir(folder).filePath(entry);
        if (isKind(candidate, kind))
            return candidate;
    }
    return {};
}

bool holdsVisibleFile(const QString &folder)
{
    return !QDir(folder).entryList(QDir::Files).isEmpty();
}

} // namespace

FolderListings::Listing &FolderListings::listing(const QString &folder, QDir::Filters kind)
{
    auto &cache = kind == QDir::Dirs ? m_folders : m_files;
    auto found = cache.find(folder);
    if (found == cache.end()) {
        Listing made;
        // Unsorted: sorting a large folder's names costs more than reading them. Names alike
        // but for letter case go in the order the look-up without listings tries them.
        for (const QFileInfo &info : QDir(folder).entryInfoList(kind | AlsoListed, QDir::Unsorted))
            made.byFoldedName[info.fileName().toCaseFolded()].append(
                { info.fileName(), info.isSymLink() });
        for (QList<Listed> &alike : made.byFoldedName) {
            if (alike.size() > 1)
                std::sort(alike.begin(), alike.end(),
                    [](const Listed &a, const Listed &b) { return a.name < b.name; });
        }
        found = cache.insert(folder, std::move(made));
    }
    return *found;
}

QString FolderListings::match(
    const QString &folder, const QString &name, QDir::Filters kind, bool *listedAsFile)
{
    if (listedAsFile)
        *listedAsFile = false;
    if (kind == QDir::Dirs) {
        // Few folders, named by many entries: each is resolved once.
        const QString key = folder + u'/' + name;
        auto found = m_matchedFolders.constFind(key);
        if (found == m_matchedFolders.constEnd())
            found = m_matchedFolders.insert(key, matchEntry(folder, name, kind));
        return *found;
    }
    const QList<Listed> same = listing(folder, kind).byFoldedName.value(name.toCaseFolded());
    // A file in the listing is a regular file (it leaves out folders, FIFOs and devices); of
    // a link only what it reaches counts.
    auto usable = [&](const Listed &entry) {
        const QString candidate = entryPath(folder, entry.name);
        if (!entry.symLink && listedAsFile)
            *listedAsFile = true;
        return !entry.symLink || isKind(candidate, kind) ? candidate : QString();
    };
    for (const Listed &entry : same) {
        if (entry.name != name)
            continue;
        if (QString candidate = usable(entry); !candidate.isEmpty())
            return candidate;
    }
    for (const Listed &entry : same) {
        if (entry.name == name || entry.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (QString candidate = usable(entry); !candidate.isEmpty())
            return candidate;
    }
    // A folder that may be entered but not read lists nothing; its files are still there.
    if (same.isEmpty() && name != u"." && name != u"..") {
        const QString exact = entryPath(folder, name);
        if (isKind(exact, kind))
            return exact;
    }
    return {};
}

QStringList FolderListings::filesStartingWith(const QString &folder, const QString &prefix)
{
    Listing &files = listing(folder, QDir::Files);
    if (files.foldedSorted.isEmpty() && !files.byFoldedName.isEmpty()) {
        files.foldedSorted = files.byFoldedName.keys();
        std::sort(files.foldedSorted.begin(), files.foldedSorted.end());
    }
    const QString folded = prefix.toCaseFolded();
    QStringList names;
    for (auto it = std::lower_bound(files.foldedSorted.cbegin(), files.foldedSorted.cend(), folded);
         it != files.foldedSorted.cend() && it->startsWith(folded); ++it) {
        for (const Listed &entry : files.byFoldedName.value(*it)) {
            if (entry.name.startsWith(u'.')
                || (entry.symLink && !isKind(entryPath(folder, entry.name), QDir::Files)))
                continue;
            names.append(entry.name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// The folder of a full name with "/" between folders, each found in any letter case; empty
// when one is missing.
QString resolveFolders(const QString &name, FolderListings *listings)
{
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    QString current = name.startsWith(u'/') ? QStringLiteral("/") : QStringLiteral(".");
    const qsizetype folders = name.endsWith(u'/') ? parts.size() : parts.size() - 1;
    for (qsizetype i = 0; i < folders && !current.isEmpty(); ++i)
        current = listings ? listings->match(current, parts.at(i), QDir::Dirs)
                           : matchEntry(current, parts.at(i), QDir::Dirs);
    return current;
}

// Hidden, on this system, is a name that starts with a dot.
PictureLookup visibleFile(const QString &file, bool listedAsFile)
{
    if (file.isEmpty() || QStringView(file).sliced(file.lastIndexOf(u'/') + 1).startsWith(u'.'))
        return {};
    return { true, file, listedAsFile };
}

// The picture of a full name with "/" between folders.
PictureLookup resolve(const QString &name)
{
    const QString folder = resolveFolders(name, nullptr);
    if (folder.isEmpty())
        return {};
    if (name.endsWith(u'/'))
        return { holdsVisibleFile(folder), {} };
    return visibleFile(
        matchEntry(folder, name.sliced(name.lastIndexOf(u'/') + 1), QDir::Files), false);
}

} // namespace

// The same as resolve, each folder as named found once for all the pictures in it.
PictureLookup resolveInListings(const QString &name, FolderListings &listings)
{
    if (name.endsWith(u'/')) {
        const QString folder = resolveFolders(name, &listings);
        return folder.isEmpty() ? PictureLookup {} : PictureLookup { holdsVisibleFile(folder), {} };
    }
    const qsizetype slash = name.lastIndexOf(u'/');
    const QString named = name.first(slash + 1);
    auto folder = listings.m_pictureFolders.constFind(named);
    if (folder == listings.m_pictureFolders.constEnd())
        folder = listings.m_pictureFolders.insert(named, resolveFolders(named, &listings));
    if (folder->isEmpty())
        return {};
    bool listedAsFile = false;
    const QString file
        = listings.match(*folder, name.sliced(slash + 1), QDir::Files, &listedAsFile);
    return visibleFile(file, listedAsFile);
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
    if (!listings)
        return resolve(name);
    // Many entries may name the same picture.
    auto known = listings->m_pictures.constFind(name);
    if (known == listings->m_pictures.constEnd())
        known = listings->m_pictures.insert(name, resolveInListings(name, *listings));
    return *known;
}
