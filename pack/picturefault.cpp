// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturefault.h"

#include "picturelookup.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

bool climbsOut(const QString &path)
{
    const QString name = QString(path).replace(u'\\', u'/');
    return QDir::isAbsolutePath(name) || (name.size() > 1 && name[1] == u':')
        || name.split(u'/').contains(u".."_s);
}

bool isInside(const QString &path, const QString &folder)
{
    return !folder.isEmpty() && path.startsWith(folder + u'/');
}

} // namespace

PictureConfinement::PictureConfinement(const QString &packDir)
    : m_root(QFileInfo(packDir).canonicalFilePath())
{ }

bool PictureConfinement::holds(const QString &file, bool listedAsFile)
{
    if (!listedAsFile) {
        const QFileInfo info(file);
        if (info.isSymLink())
            return isInside(info.canonicalFilePath(), m_root);
    }
    const qsizetype slash = file.lastIndexOf(u'/');
    const QString folder = slash < 0 ? u"."_s : slash == 0 ? u"/"_s : file.first(slash);
    auto real = m_realFolders.find(folder);
    if (real == m_realFolders.end())
        real = m_realFolders.insert(folder, QFileInfo(folder).canonicalFilePath());
    return isInside(*real + u'/' + file.sliced(slash + 1), m_root);
}

PictureCheck checkPicture(const QString &packDir, const QString &path,
    PictureConfinement *confinement, FolderListings *listings)
{
    if (path.isEmpty())
        return { PictureFault::NoName, {} };
    if (confinement && climbsOut(path))
        return { PictureFault::OutsideFolder, {} };
    const PictureLookup found = lookUpPicture(packDir, path, listings);
    if (!found.found) {
        // The look-up takes regular files only; say so when something else stands there.
        const QFileInfo exact(QDir(packDir).filePath(QString(path).replace(u'\\', u'/')));
        const bool other = exact.exists() || exact.isSymLink();
        return { other ? PictureFault::NotRegularFile : PictureFault::Missing, {} };
    }
    if (confinement && found.fileName.isEmpty())
        return { PictureFault::NotRegularFile, {} };
    if (confinement && !confinement->holds(found.fileName, found.listedAsFile))
        return { PictureFault::OutsideFolder, {} };
    return { PictureFault::None, found.fileName };
}

QString pictureFaultText(PictureFault fault, const QString &path)
{
    switch (fault) {
    case PictureFault::None:
        return {};
    case PictureFault::NoName:
        return u"entry names no picture"_s;
    case PictureFault::Missing:
        return u"picture not found: "_s + path;
    case PictureFault::NotRegularFile:
        return u"picture is not a regular file: "_s + path;
    case PictureFault::OutsideFolder:
        return u"picture outside the pack's folder: "_s + path;
    }
    return {};
}
