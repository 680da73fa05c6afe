// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "packerror.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// A folder of our own where a whole theme or picture set is made before it goes into place:
// files are written without a sync each, the whole is synced once, and the planned moves are
// made at once. Until place() has made its last move, nothing of the new state counts: a
// failure, a destructor without place(), or a kill at any moment leaves the targets as they
// were (a killed run's moves are undone by the next run that stages in the same folder).
// Whether a rename from one to the other can work: both on one file system.
bool onSameFileSystem(const QString &a, const QString &b);

class Staging
{
public:
    // Makes ".grinwright-<purpose>-XXXXXX" in parent, which must be on the targets' file
    // system; first removes, undoing their moves, the staging folders that runs of ours which
    // died before this one began left there.
    Staging(const QString &parent, QStringView purpose);
    ~Staging();
    Staging(const Staging &) = delete;
    Staging &operator=(const Staging &) = delete;

    // Set when the folder could not be made.
    const PackError &error() const { return m_error; }
    // Folders named like ours that were found and not touched, one line each saying why: not
    // ours, or a journal that names what it may not.
    const QStringList &leftAlone() const { return m_leftAlone; }
    QString path() const { return m_path; }
    // name: below the staging folder, "/" between folders.
    QString filePath(const QString &name) const;

    // Copies a regular file (links followed) to name; anything else is refused with 75.
    PackError copyIn(const QString &source, const QString &name);
    PackError write(const QString &name, QByteArrayView bytes);
    // Makes the folder name and those above it.
    PackError makeFolder(const QString &name);

    // What a target that already exists means to a move.
    enum class Taken { ReplaceFile, Refuse };

    // Adds a move of the staged file or folder name to target. An existing target must be a
    // regular file (not a link); it is replaced, and put back should the placing fail. With
    // Refuse, anything at the target, also what appears there meanwhile, refuses the placing.
    void plan(const QString &name, const QString &target, Taken taken = Taken::ReplaceFile);
    // Syncs everything staged once, then makes the planned moves in their order. On failure
    // the moves made are undone and nothing of the plan is left in place.
    PackError place();
    // Undoes the moves of a place() that succeeded, while this staging folder still exists.
    void revert();

private:
    struct Move
    {
        QString name;
        QString target;
        QString keptAside; // where the replaced target waits; empty when there was none
        Taken taken = Taken::ReplaceFile;
    };
    PackError writeJournal();
    QString belowRoot(const QString &target);
    void undo(qsizetype moved);

    QString m_path;
    QString m_root; // the real folder that holds m_path
    QString m_lastFolder, m_lastRealFolder;
    QStringList m_leftAlone;
    PackError m_error;
    int m_lock = -1;
    QList<Move> m_moves;
};
