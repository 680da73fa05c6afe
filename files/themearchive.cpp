// SPDX-License-Identifier: GPL-3.0-or-later
#include "themearchive.h"

#include "archivehandles.h"
#include "systemfiles.h"
#include "ziptimes.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;
using namespace ArchiveHandles;

namespace {

// A failed write is kept by the file, whose close or commit then fails with it (a full disk, a
// size limit); libarchive is not told, since it leaks an entry's compressor when a write fails.
la_ssize_t writeToDevice(archive *, void *output, const void *buffer, size_t length)
{
    static_cast<ArchiveOutput *>(output)->write(static_cast<const char *>(buffer), qint64(length));
    return la_ssize_t(length);
}

// Only the file the archive replaces, if any, can be lost to it: a member that is that file
// under any name (the pack's OUT named as one of its own pictures) is refused.
struct Replaced
{
    bool exists = false;
    SystemFiles::FileIdentity identity;
};

Replaced replacedBy(const QString &archivePath)
{
    Replaced replaced;
    replaced.exists = SystemFiles::identityOf(archivePath, replaced.identity);
    return replaced;
}

// An entry's header, its zip time made UTC on the way.
PackError writeHeader(archive *a, ArchiveOutput *zip, archive_entry *entry,
    const QString &archivePath, QList<qint64> &times)
{
    if (zip)
        zip->hold();
    const bool written = archive_write_header(a, entry) == ARCHIVE_OK;
    const qint64 modified = archive_entry_mtime(entry);
    if (zip && !zip->releaseHeader(modified) && written)
        return failure(ErrorNumber::FileAccess, archivePath, u"cannot set the zip's times"_s);
    if (!written)
        return failure(ErrorNumber::FileAccess, archivePath, archiveMessage(a));
    times.append(modified);
    return {};
}

int errorNumberOf(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::PermissionsError:
        return ErrorNumber::PermissionDenied;
    case QFileDevice::ResourceError:
        return ErrorNumber::DiskFull;
    default:
        return ErrorNumber::FileAccess;
    }
}

// chunk: a buffer for the copy, one for all members. admitted: false once check refused a
// member; nothing is written then.
PackError addMember(archive *a, ArchiveOutput *zip, const QString &archivePath, const QString &name,
    const QString &source, const Replaced &replaced, QByteArray &chunk, QList<qint64> &times,
    const std::function<bool(qint64)> &check, bool &admitted)
{
    // One look at the open file for its size and time.
    SystemFiles::PlainFileReader file;
    qint64 size = 0, modified = 0;
    if (!file.open(source, size, modified))
        return failure(ErrorNumber::FileAccess, archivePath, u"cannot read "_s + source);
    if (replaced.exists && file.identity() == replaced.identity)
        return failure(ErrorNumber::FileAccess, archivePath,
            u"is %1, which the archive would hold"_s.arg(source));
    if (check && !check(size))
        admitted = false;
    if (!admitted)
        return {};
    Entry entry(archive_entry_new());
    archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_size(entry.get(), size);
    archive_entry_set_mtime(entry.get(), time_t(modified), 0);
    if (PackError error = writeHeader(a, zip, entry.get(), archivePath, times))
        return error;
    // Exactly the size the header gives: a file that changed meanwhile cannot make the
    // member disagree with it.
    for (qint64 left = size; left > 0;) {
        const qint64 n = file.read(chunk.data(), qMin(left, qint64(chunk.size())));
        if (n <= 0)
            return failure(ErrorNumber::FileAccess, archivePath, u"cannot read "_s + source);
        if (archive_write_data(a, chunk.constData(), size_t(n)) != n)
            return failure(ErrorNumber::FileAccess, archivePath, archiveMessage(a));
        left -= n;
    }
    return {};
}

// The archive's bytes into out, an open file.
PackError writeArchive(QFileDevice &file, const QString &archivePath, ArchiveKind kind,
    const QString &topFolder, const QList<ArchiveMember> &members, qint64 folderTime,
    const Replaced &replaced = {}, const MemberCheck &check = {})
{
    ArchiveOutput out(file, kind == ArchiveKind::Zip);
    ArchiveOutput *const zip = kind == ArchiveKind::Zip ? &out : nullptr;
    QList<qint64> times;
    WriteArchive a(archive_write_new());
    // UTF-8 names, whatever the locale: the programs that read themes expect them.
    if (kind == ArchiveKind::Zip) {
        archive_write_set_format_zip(a.get());
        archive_write_set_options(a.get(), "zip:hdrcharset=UTF-8");
    } else {
        archive_write_set_format_pax_restricted(a.get());
        archive_write_add_filter_gzip(a.get());
        // The same files give the same bytes: no time of writing in the gzip header.
        archive_write_set_options(a.get(), "gzip:!timestamp");
    }
    // No padding to a tape block: readers of zip and gzip take the bytes as they are. A zip
    // is written unblocked, so that each part of a header comes on its own.
    archive_write_set_bytes_in_last_block(a.get(), 1);
    if (zip)
        archive_write_set_bytes_per_block(a.get(), 0);
    if (archive_write_open2(a.get(), &out, nullptr, writeToDevice, nullptr, nullptr) != ARCHIVE_OK)
        return failure(ErrorNumber::FileAccess, archivePath, archiveMessage(a.get()));

    // Without a top folder the members sit at the archive's root, as servers' importers want.
    if (!topFolder.isEmpty()) {
        Entry folder(archive_entry_new());
        archive_entry_set_pathname_utf8(folder.get(), (topFolder + u'/').toUtf8().constData());
        archive_entry_set_filetype(folder.get(), AE_IFDIR);
        archive_entry_set_perm(folder.get(), 0755);
        archive_entry_set_mtime(
            folder.get(), folderTime >= 0 ? folderTime : QDateTime::currentSecsSinceEpoch(), 0);
        if (PackError error = writeHeader(a.get(), zip, folder.get(), archivePath, times))
            return error;
    }
    const QString prefix = topFolder.isEmpty() ? QString() : topFolder + u'/';
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    bool admitted = true;
    for (qsizetype i = 0; i < members.size(); ++i) {
        const auto &[name, source] = members.at(i);
        const auto checkThis = check
            ? std::function<bool(qint64)>([&](qint64 size) { return check(i, size); })
            : std::function<bool(qint64)>();
        if (PackError error = addMember(a.get(), zip, archivePath, prefix + name, source, replaced,
                chunk, times, checkThis, admitted))
            return error;
        if (file.error() != QFileDevice::NoError)
            break;
    }
    if (!admitted)
        return failure(ErrorNumber::FileAccess, archivePath, u"members refused"_s);
    if (zip)
        zip->hold();
    const bool closed = archive_write_close(a.get()) == ARCHIVE_OK;
    if (zip && !zip->releaseDirectory(times) && closed)
        return failure(ErrorNumber::FileAccess, archivePath, u"cannot set the zip's times"_s);
    if (!closed)
        return failure(errorNumberOf(file.error()), archivePath, archiveMessage(a.get()));
    return {};
}

} // namespace

PackError writeThemeArchive(const QString &archivePath, ArchiveKind kind, const QString &topFolder,
    const QList<ArchiveMember> &members, qint64 folderTime, const MemberCheck &check)
{
    const Replaced replaced = replacedBy(archivePath);
    QSaveFile out(archivePath);
    if (!out.open(QIODevice::WriteOnly))
        return failure(errorNumberOf(out.error()), archivePath, out.errorString());
    if (PackError error
        = writeArchive(out, archivePath, kind, topFolder, members, folderTime, replaced, check))
        return error;
    if (!out.commit())
        return failure(errorNumberOf(out.error()), archivePath, out.errorString());
    return {};
}

PackError writeThemeArchiveFile(const QString &archivePath, ArchiveKind kind,
    const QString &topFolder, const QList<ArchiveMember> &members)
{
    QFile out(archivePath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return failure(errorNumberOf(out.error()), archivePath, out.errorString());
    if (PackError error = writeArchive(out, archivePath, kind, topFolder, members, -1))
        return error;
    if (!out.flush() || out.error() != QFileDevice::NoError)
        return failure(errorNumberOf(out.error()), archivePath, out.errorString());
    return {};
}
