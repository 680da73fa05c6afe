#pragma once

#include "packerror.h"

#include <QString>
#include <QStringList>

// A folder of files being made, beside where they go: its contents are synced once and moved
// into place at once, or dropped. A folder that a killed run left behind is cleared by the
// next one made in the same place.
class StagingFolder
{
public:
    // parent: an existing folder on the targets' file system.
    explicit StagingFolder(const QString &parent);
    ~StagingFolder();
    StagingFolder(const StagingFolder &) = delete;
    StagingFolder &operator=(const StagingFolder &) = delete;

    // Empty when the folder could not be made; error() says why.
    QString path() const { return m_path; }
    PackError error() const { return m_error; }

    // What a name already taken in the target folder means.
    enum class Taken { Refuse, ReplaceFile };

    // Moves each of names (entries of the staging folder) into targetDir under the same name,
    // after one sync of everything staged. Refuses, moving nothing, when a name is taken there
    // (with ReplaceFile: taken by anything but a regular file, which is replaced).
    PackError moveIntoPlace(
        const QStringList &names, const QString &targetDir, Taken taken = Taken::Refuse);

private:
    QString m_path;
    PackError m_error;
};
