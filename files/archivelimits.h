// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

// Bounds for an archive taken from outside: each entry, the whole, the number of entries (files
// and folders, also those only implied by a file's path), how deep and how long a name goes.
// bundle holds the packs it writes to the same bounds, so that unpack takes what bundle gives.
struct ArchiveLimits
{
    qint64 maxEntries = 40000;
    qint64 maxEntryBytes = qint64(16) << 20;
    qint64 maxTotalBytes = qint64(512) << 20;
    int maxDepth = 32; // parts of a name, the file's own among them
    int maxNameBytes = 1024; // a name in UTF-8: its staging path stays far below the system's
};

// Why a member cannot be taken, in the words of one line.
struct ArchiveRefusal
{
    enum class Kind {
        None,
        Unsafe,
        Reserved,
        TooDeep,
        TooLong,
        NamedTwice,
        TooMany,
        TooLarge,
        TotalTooLarge
    };
    Kind kind = Kind::None;
    QString text;

    explicit operator bool() const { return kind != Kind::None; }
};

// The members of one archive, as they come, against the limits. Linear: each folder of a name
// is looked at once, however many members it holds.
class ArchiveTally
{
public:
    explicit ArchiveTally(const ArchiveLimits &limits = {});

    // A member's name, "/" or "\" between folders: relative, never above its archive, never
    // named like the editor's own staging folders, within the depth and length, not named
    // before, and within the count with the folders it implies.
    ArchiveRefusal takeName(const QString &name, bool folder);
    // The size of the member just named, so far, and the bytes added to the whole since the last
    // call.
    ArchiveRefusal takeBytes(const QString &name, qint64 entryBytes, qint64 added);

    const ArchiveLimits &limits() const { return m_limits; }

private:
    enum class Seen { File, Folder, ImpliedFolder };
    ArchiveLimits m_limits;
    qint64 m_entries = 0;
    qint64 m_total = 0;
    QHash<QString, Seen> m_names;
};
