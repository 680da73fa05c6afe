#pragma once

#include "packerror.h"

#include <QList>
#include <QString>

// Puts prepared files in their places as one step. A file that a move replaces is kept aside
// in the staging folder until commit(), so that a failure part way, or no commit at all, leaves
// every target as it was.
class FilePlacement
{
public:
    // stagingDir: an existing folder on the targets' file system.
    explicit FilePlacement(QString stagingDir);
    ~FilePlacement();
    FilePlacement(const FilePlacement &) = delete;
    FilePlacement &operator=(const FilePlacement &) = delete;

    // Creates path and any missing folders above it.
    PackError makeFolders(const QString &path);
    // Moves the file from (in the staging folder) to, replacing what stood there.
    PackError move(const QString &from, const QString &to);
    void commit();
    void rollback();

private:
    struct Placed
    {
        QString target;
        QString keptAside; // empty when nothing stood there
    };
    QString m_staging;
    QList<Placed> m_placed;
    QStringList m_madeFolders;
    int m_kept = 0;
    bool m_done = false;
};
