// SPDX-License-Identifier: GPL-3.0-or-later
#include "exportsets.h"

#include "staging.h"
#include "themearchive.h"
#include "themeformat.h"

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One set made whole in a staging folder where one rename puts it in place: beside its folder
// when that is new, else on the folder's own file system (a mount point, a link to a folder
// elsewhere), with the package staged beside it.
class StagedSet
{
public:
    PackError stage(const QFileInfo &dirInfo, const ThemeFormat &format, const QByteArray &index,
        const QList<ExportPicture> &pictures, bool archive)
    {
        const QString target = dirInfo.absoluteFilePath();
        const QString parent = dirInfo.absolutePath();
        const bool exists = dirInfo.exists();
        const QString realDir = exists ? dirInfo.canonicalFilePath() : target;
        // A later run undoes a killed one only inside the folder that holds its staging
        // folder: a folder that is a link to one elsewhere is staged there.
        const bool apart = exists
            && (QFileInfo(realDir).absolutePath() != QFileInfo(parent).canonicalFilePath()
                || !onSameFileSystem(realDir, parent));
        m_theme = std::make_unique<Staging>(apart ? realDir : parent, u"export");
        m_leftAlone.append(m_theme->leftAlone());
        if (m_theme->error())
            return m_theme->error();
        if (PackError error = m_theme->makeFolder(u"theme"_s))
            return error;
        QList<ArchiveMember> members;
        const QString indexFile = format.indexFileFor(dirInfo.fileName());
        if (!indexFile.isEmpty()) {
            if (PackError error = m_theme->write(u"theme/"_s + indexFile, index))
                return error;
            members.append({ indexFile, m_theme->filePath(u"theme/"_s + indexFile) });
        }
        for (const ExportPicture &picture : pictures) {
            const QString staged = u"theme/"_s + picture.name;
            if (picture.name.contains(u'/')) {
                if (PackError error = m_theme->makeFolder(QFileInfo(staged).path()))
                    return error;
            }
            PackError error = picture.bytes.isNull() ? m_theme->copyIn(picture.source, staged)
                                                     : m_theme->write(staged, picture.bytes);
            if (error)
                return error;
            members.append({ picture.name, m_theme->filePath(staged) });
        }
        if (!exists) {
            m_theme->plan(u"theme"_s, target);
        } else {
            for (const ArchiveMember &member : std::as_const(members))
                m_theme->plan(u"theme/"_s + member.first, realDir + u'/' + member.first);
        }
        m_written.append(indexFile.isEmpty() ? target : target + u'/' + indexFile);
        if (!archive)
            return {};
        const QString archivePath = target + u'.' + format.archiveExtension();
        Staging *beside = m_theme.get();
        if (apart) {
            m_package = std::make_unique<Staging>(parent, u"export");
            m_leftAlone.append(m_package->leftAlone());
            beside = m_package.get();
        }
        if (beside->error())
            return beside->error();
        const QString top = format.archiveAtRoot() ? QString() : dirInfo.fileName();
        if (PackError error = writeThemeArchiveFile(
                beside->filePath(u"package"_s), format.archiveKind(), top, members))
            return error;
        beside->plan(u"package"_s, archivePath);
        m_written.append(archivePath);
        return {};
    }

    PackError place()
    {
        if (PackError error = m_theme->place())
            return error;
        if (m_package) {
            if (PackError error = m_package->place()) {
                m_theme->revert();
                return error;
            }
        }
        return {};
    }

    void revert()
    {
        if (m_package)
            m_package->revert();
        m_theme->revert();
    }

    const QStringList &written() const { return m_written; }
    const QStringList &leftAlone() const { return m_leftAlone; }

private:
    std::unique_ptr<Staging> m_theme;
    std::unique_ptr<Staging> m_package;
    QStringList m_written;
    QStringList m_leftAlone;
};

} // namespace

PackError writeExportSets(const QFileInfo &dirInfo, const ThemeFormat &format,
    const QList<ExportSet> &sets, bool archive, QStringList &written, QStringList &leftAlone)
{
    std::vector<std::unique_ptr<StagedSet>> staged;
    for (qsizetype s = 0; s < sets.size(); ++s) {
        const QFileInfo setInfo(dirInfo.absoluteFilePath() + sets.at(s).suffix);
        if (s > 0 && setInfo.exists() && !setInfo.isDir())
            return { ErrorNumber::FileAccess, setInfo.absoluteFilePath() + u" is not a folder"_s };
        staged.push_back(std::make_unique<StagedSet>());
        const PackError error
            = staged.back()->stage(setInfo, format, sets.at(s).index, sets.at(s).pictures, archive);
        leftAlone.append(staged.back()->leftAlone());
        if (error)
            return error;
    }
    for (size_t s = 0; s < staged.size(); ++s) {
        if (PackError error = staged.at(s)->place()) {
            while (s-- > 0)
                staged.at(s)->revert();
            return error;
        }
    }
    for (const auto &set : staged)
        written.append(set->written());
    return {};
}
