// SPDX-License-Identifier: GPL-3.0-or-later
#include "unusedpictures.h"

#include "pictureentries.h"
#include "smilepack.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>

namespace {

// Whether each folder of the walk lies in a theme folder; every folder is asked about once.
class ThemeFolders
{
public:
    ThemeFolders(const QString &packDir, const QStringList &indexFiles)
        : m_root(QDir::cleanPath(packDir))
        , m_indexFiles(indexFiles)
    {
        m_known.insert(m_root, false);
    }

    bool contains(const QString &folder)
    {
        const auto found = m_known.constFind(folder);
        if (found != m_known.constEnd())
            return *found;
        const qsizetype slash = folder.lastIndexOf(u'/');
        // Outside the pack folder (not reached by the walk) counts as no theme.
        const bool inside = slash > 0 && folder.startsWith(m_root);
        bool theme = inside && contains(folder.left(slash));
        for (qsizetype i = 0; inside && !theme && i < m_indexFiles.size(); ++i)
            theme = QFileInfo(folder + u'/' + m_indexFiles.at(i)).isFile();
        m_known.insert(folder, theme);
        return theme;
    }

private:
    const QString m_root;
    const QStringList m_indexFiles;
    QHash<QString, bool> m_known;
};

} // namespace

UnusedPictures findUnusedPictures(
    const SmilePack &pack, const QStringList &themeIndexFiles, int walkCap)
{
    UnusedPictures result;
    if (pack.PackDir.isEmpty())
        return result;
    const QSet<QString> named = namedPictureFiles(pack);
    ThemeFolders themes(pack.PackDir, themeIndexFiles);
    QDirIterator walk(
        pack.PackDir, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    int seen = 0;
    while (walk.hasNext()) {
        if (++seen > walkCap) {
            result.cut = true;
            break;
        }
        const QString file = walk.next();
        if (!isPictureName(file))
            continue;
        const QFileInfo info = walk.fileInfo();
        // A link to a FIFO or a device is listed as a file; only what it reaches counts.
        if (!info.isFile())
            continue;
        if (!named.contains(info.canonicalFilePath())
            && !themes.contains(QDir::cleanPath(info.absolutePath())))
            result.files.append(QDir::cleanPath(info.absoluteFilePath()));
    }
    result.files.sort(Qt::CaseInsensitive);
    return result;
}
