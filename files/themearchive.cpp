#include "themearchive.h"

#include "systemfiles.h"
#include "ziptimes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <archive.h>
#include <archive_entry.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct ReadDeleter
{
    void operator()(archive *a) const { archive_read_free(a); }
};
struct WriteDeleter
{
    void operator()(archive *a) const { archive_write_free(a); }
};
struct EntryDeleter
{
    void operator()(archive_entry *e) const { archive_entry_free(e); }
};
using ReadArchive = std::unique_ptr<archive, ReadDeleter>;
using WriteArchive = std::unique_ptr<archive, WriteDeleter>;
using Entry = std::unique_ptr<archive_entry, EntryDeleter>;

QString archiveMessage(archive *a)
{
    const char *text = archive_error_string(a);
    return text ? QString::fromUtf8(text) : u"unknown failure"_s;
}

PackError failure(int number, const QString &path, const QString &what)
{
    return { number, QFileInfo(path).fileName() + u": "_s + what };
}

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

PackError refusedBy(const ArchiveRefusal &refused, const QString &archivePath)
{
    using Kind = ArchiveRefusal::Kind;
    const bool bound = refused.kind == Kind::TooMany || refused.kind == Kind::TooLarge
        || refused.kind == Kind::TotalTooLarge || refused.kind == Kind::TooDeep
        || refused.kind == Kind::TooLong;
    return failure(
        bound ? ErrorNumber::OutOfMemory : ErrorNumber::FileAccess, archivePath, refused.text);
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

    Entry folder(archive_entry_new());
    archive_entry_set_pathname_utf8(folder.get(), (topFolder + u'/').toUtf8().constData());
    archive_entry_set_filetype(folder.get(), AE_IFDIR);
    archive_entry_set_perm(folder.get(), 0755);
    archive_entry_set_mtime(
        folder.get(), folderTime >= 0 ? folderTime : QDateTime::currentSecsSinceEpoch(), 0);
    if (PackError error = writeHeader(a.get(), zip, folder.get(), archivePath, times))
        return error;
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    bool admitted = true;
    for (qsizetype i = 0; i < members.size(); ++i) {
        const auto &[name, source] = members.at(i);
        const auto checkThis = check
            ? std::function<bool(qint64)>([&](qint64 size) { return check(i, size); })
            : std::function<bool(qint64)>();
        if (PackError error = addMember(a.get(), zip, archivePath, topFolder + u'/' + name, source,
                replaced, chunk, times, checkThis, admitted))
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

// The entry's name as a theme holds it. The code page for names that are not UTF-8 is chosen
// once, at the first such name: an archive without one costs nothing more.
PackError entryName(archive_entry *entry, const QString &archivePath, const ArchiveLimits &limits,
    const NameFit &fit, QByteArray &codePage, QString &name)
{
    const char *raw = archive_entry_pathname(entry);
    if (!raw || isUtf8(raw)) {
        const char *utf8 = archive_entry_pathname_utf8(entry);
        name = QString::fromUtf8(utf8 ? utf8 : raw);
        return {};
    }
    if (codePage.isEmpty()) {
        if (PackError error = chooseNameCodePage(archivePath, limits.maxEntries,
                limits.maxEntryBytes, limits.maxTotalBytes, fit, codePage))
            return error;
    }
    const std::optional<QString> read = readStoredName(raw, codePage);
    if (!read)
        return failure(ErrorNumber::FileAccess, archivePath,
            u"entry \"%1\" has a name that is neither UTF-8 nor %2"_s.arg(
                storedNameText(raw), QString::fromLatin1(codePage)));
    name = *read;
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

bool looksLikeArchive(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06")
        || head.startsWith("\x1f\x8b");
}

PackError extractThemeArchive(const QString &archivePath, const QString &targetDir,
    const ArchiveLimits &limits, const NameFit &fit)
{
    // Entries are joined to the target's real path, so that no link above it is followed.
    const QString root = QFileInfo(targetDir).canonicalFilePath();
    if (root.isEmpty())
        return failure(ErrorNumber::PathNotFound, targetDir, u"folder not found"_s);
    if (!QFileInfo::exists(archivePath))
        return failure(ErrorNumber::FileNotFound, archivePath, u"file not found"_s);

    ReadArchive in(archive_read_new());
    archive_read_support_format_zip(in.get());
    archive_read_support_format_tar(in.get());
    archive_read_support_filter_gzip(in.get());
    if (archive_read_open_filename(in.get(), QFile::encodeName(archivePath).constData(), 64 * 1024)
        != ARCHIVE_OK)
        return failure(ErrorNumber::FileAccess, archivePath,
            u"not a readable archive: "_s + archiveMessage(in.get()));

    WriteArchive disk(archive_write_disk_new());
    archive_write_disk_set_options(disk.get(),
        ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT
            | ARCHIVE_EXTRACT_NO_OVERWRITE);

    ArchiveTally tally(limits);
    QByteArray codePage; // chosen at the first name that is not UTF-8
    for (;;) {
        archive_entry *entry = nullptr;
        const int status = archive_read_next_header(in.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status < ARCHIVE_WARN)
            return failure(ErrorNumber::FileAccess, archivePath,
                u"broken archive: "_s + archiveMessage(in.get()));
        QString name;
        if (PackError error = entryName(entry, archivePath, limits, fit, codePage, name))
            return error;
        const auto type = archive_entry_filetype(entry);
        if (const ArchiveRefusal refused = tally.takeName(name, type == AE_IFDIR))
            return refusedBy(refused, archivePath);
        if (archive_entry_hardlink(entry) || (type != AE_IFREG && type != AE_IFDIR))
            return failure(ErrorNumber::FileAccess, archivePath,
                u"entry \"%1\" is a link or a special file; themes hold neither"_s.arg(name));
        if (archive_entry_size_is_set(entry)) {
            if (const ArchiveRefusal refused = tally.takeBytes(name, archive_entry_size(entry), 0))
                return refusedBy(refused, archivePath);
        }

        archive_entry_set_pathname(entry, QFile::encodeName(root + u'/' + name).constData());
        archive_entry_set_perm(entry, type == AE_IFDIR ? 0755 : 0644);
        if (archive_write_header(disk.get(), entry) != ARCHIVE_OK)
            return failure(ErrorNumber::FileAccess, archivePath,
                u"entry \"%1\" refused: %2"_s.arg(name, archiveMessage(disk.get())));

        // Sizes in the headers may lie: count what comes out.
        qint64 entryBytes = 0;
        for (;;) {
            const void *buffer = nullptr;
            size_t size = 0;
            la_int64_t offset = 0;
            const int r = archive_read_data_block(in.get(), &buffer, &size, &offset);
            if (r == ARCHIVE_EOF)
                break;
            if (r < ARCHIVE_WARN)
                return failure(ErrorNumber::FileAccess, archivePath,
                    u"broken archive: "_s + archiveMessage(in.get()));
            entryBytes = qMax(entryBytes, qint64(offset) + qint64(size));
            if (const ArchiveRefusal refused = tally.takeBytes(name, entryBytes, qint64(size)))
                return refusedBy(refused, archivePath);
            if (archive_write_data_block(disk.get(), buffer, size, offset) < ARCHIVE_WARN)
                return failure(ErrorNumber::FileAccess, archivePath,
                    u"cannot write \"%1\": %2"_s.arg(name, archiveMessage(disk.get())));
        }
        if (archive_write_finish_entry(disk.get()) < ARCHIVE_WARN)
            return failure(ErrorNumber::FileAccess, archivePath,
                u"cannot write \"%1\": %2"_s.arg(name, archiveMessage(disk.get())));
    }
    if (archive_write_close(disk.get()) != ARCHIVE_OK)
        return failure(ErrorNumber::FileAccess, archivePath, archiveMessage(disk.get()));
    return {};
}
