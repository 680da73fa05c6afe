// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "archivekind.h"
#include "archivelimits.h"
#include "archivenames.h"
#include "packerror.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

// A file to pack: its name below the archive's top folder ("/" between folders), and where
// its bytes are on disk.
using ArchiveMember = std::pair<QString, QString>;

// Writes an archive of kind holding topFolder/ and the members below it (with no topFolder,
// the members at its root). The archive
// replaces archivePath only once complete, and never a file it would hold (under whatever
// name). The folder takes folderTime (seconds since the epoch), or the time of writing when
// none is given; a zip's times are UTC, so that the bytes are the same in every time zone.
// check, when given, is asked before each member is written, with its index in members and its
// size as the open file gives it: one false keeps the archive from being written (the members
// after it are still opened and asked about, not written).
using MemberCheck = std::function<bool(qsizetype index, qint64 size)>;
PackError writeThemeArchive(const QString &archivePath, ArchiveKind kind, const QString &topFolder,
    const QList<ArchiveMember> &members, qint64 folderTime = -1, const MemberCheck &check = {});

// The same into a new file at archivePath, unsynced: for a staging folder, whose files are
// synced at once.
PackError writeThemeArchiveFile(const QString &archivePath, ArchiveKind kind,
    const QString &topFolder, const QList<ArchiveMember> &members);

// True when the file starts like a zip or a gzip stream, the only packages themes come in.
bool looksLikeArchive(const QString &path);

// Extracts archivePath into targetDir, an existing folder. Refuses, with a one-line reason, an
// entry that is an absolute path, climbs out with "..", is a link or a special file, is named
// like a staging folder of ours or named twice, or passes a limit (ArchiveTally). On failure
// targetDir may hold a part of the archive: extract into a folder of one's own and drop it then.
// Names that are not UTF-8 are read in the code page that fit finds most names of (without
// one, the first that reads them all); one that reads in none, or two entries that would read
// as one name, are refused.
PackError extractThemeArchive(const QString &archivePath, const QString &targetDir,
    const ArchiveLimits &limits = {}, const NameFit &fit = {});
