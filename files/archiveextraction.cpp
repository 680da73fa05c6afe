// SPDX-License-Identifier: GPL-3.0-or-later
#include "themearchive.h"

#include "archivehandles.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace ArchiveHandles;

namespace {

PackError refusedBy(const ArchiveRefusal &refused, const QString &archivePath)
{
    using Kind = ArchiveRefusal::Kind;
    const bool bound = refused.kind == Kind::TooMany || refused.kind == Kind::TooLarge
        || refused.kind == Kind::TotalTooLarge || refused.kind == Kind::TooDeep
        || refused.kind == Kind::TooLong;
    return failure(
        bound ? ErrorNumber::OutOfMemory : ErrorNumber::FileAccess, archivePath, refused.text);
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

// One archive extracted below root, entry by entry, each counted against the limits.
class Extraction
{
public:
    Extraction(const QString &archivePath, const QString &root, const ArchiveLimits &limits,
        const NameFit &fit)
        : m_archivePath(archivePath)
        , m_root(root)
        , m_limits(limits)
        , m_fit(fit)
        , m_tally(limits)
    { }

    PackError open();
    // The next entry's header into entry; more is false at the end of the archive.
    PackError next(archive_entry *&entry, bool &more);
    PackError extract(archive_entry *entry);
    PackError finish();

private:
    PackError broken() const;
    PackError admit(archive_entry *entry, QString &name);
    PackError copyData(const QString &name);
    PackError cannotWrite(const QString &name) const;

    const QString &m_archivePath;
    const QString &m_root;
    const ArchiveLimits &m_limits;
    const NameFit &m_fit;
    ArchiveTally m_tally;
    QByteArray m_codePage; // chosen at the first name that is not UTF-8
    ReadArchive m_in;
    WriteArchive m_disk;
};

PackError Extraction::open()
{
    m_in.reset(archive_read_new());
    archive_read_support_format_zip(m_in.get());
    archive_read_support_format_tar(m_in.get());
    archive_read_support_filter_gzip(m_in.get());
    if (archive_read_open_filename(
            m_in.get(), QFile::encodeName(m_archivePath).constData(), 64 * 1024)
        != ARCHIVE_OK)
        return failure(ErrorNumber::FileAccess, m_archivePath,
            u"not a readable archive: "_s + archiveMessage(m_in.get()));
    m_disk.reset(archive_write_disk_new());
    archive_write_disk_set_options(m_disk.get(),
        ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT
            | ARCHIVE_EXTRACT_NO_OVERWRITE);
    return {};
}

PackError Extraction::next(archive_entry *&entry, bool &more)
{
    const int status = archive_read_next_header(m_in.get(), &entry);
    more = status != ARCHIVE_EOF;
    if (more && status < ARCHIVE_WARN)
        return broken();
    return {};
}

PackError Extraction::extract(archive_entry *entry)
{
    QString name;
    if (PackError error = admit(entry, name))
        return error;
    const bool folder = archive_entry_filetype(entry) == AE_IFDIR;
    archive_entry_set_pathname(entry, QFile::encodeName(m_root + u'/' + name).constData());
    archive_entry_set_perm(entry, folder ? 0755 : 0644);
    if (archive_write_header(m_disk.get(), entry) != ARCHIVE_OK)
        return failure(ErrorNumber::FileAccess, m_archivePath,
            u"entry \"%1\" refused: %2"_s.arg(name, archiveMessage(m_disk.get())));
    if (PackError error = copyData(name))
        return error;
    if (archive_write_finish_entry(m_disk.get()) < ARCHIVE_WARN)
        return cannotWrite(name);
    return {};
}

PackError Extraction::finish()
{
    if (archive_write_close(m_disk.get()) != ARCHIVE_OK)
        return failure(ErrorNumber::FileAccess, m_archivePath, archiveMessage(m_disk.get()));
    return {};
}

PackError Extraction::broken() const
{
    return failure(
        ErrorNumber::FileAccess, m_archivePath, u"broken archive: "_s + archiveMessage(m_in.get()));
}

// The entry's name, kind and declared size, each against the limits before anything is written.
PackError Extraction::admit(archive_entry *entry, QString &name)
{
    if (PackError error = entryName(entry, m_archivePath, m_limits, m_fit, m_codePage, name))
        return error;
    const auto type = archive_entry_filetype(entry);
    if (const ArchiveRefusal refused = m_tally.takeName(name, type == AE_IFDIR))
        return refusedBy(refused, m_archivePath);
    if (archive_entry_hardlink(entry) || (type != AE_IFREG && type != AE_IFDIR))
        return failure(ErrorNumber::FileAccess, m_archivePath,
            u"entry \"%1\" is a link or a special file; themes hold neither"_s.arg(name));
    if (archive_entry_size_is_set(entry)) {
        if (const ArchiveRefusal refused = m_tally.takeBytes(name, archive_entry_size(entry), 0))
            return refusedBy(refused, m_archivePath);
    }
    return {};
}

// Sizes in the headers may lie: what comes out is counted.
PackError Extraction::copyData(const QString &name)
{
    qint64 entryBytes = 0;
    for (;;) {
        const void *buffer = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int r = archive_read_data_block(m_in.get(), &buffer, &size, &offset);
        if (r == ARCHIVE_EOF)
            return {};
        if (r < ARCHIVE_WARN)
            return broken();
        entryBytes = qMax(entryBytes, qint64(offset) + qint64(size));
        if (const ArchiveRefusal refused = m_tally.takeBytes(name, entryBytes, qint64(size)))
            return refusedBy(refused, m_archivePath);
        if (archive_write_data_block(m_disk.get(), buffer, size, offset) < ARCHIVE_WARN)
            return cannotWrite(name);
    }
}

PackError Extraction::cannotWrite(const QString &name) const
{
    return failure(ErrorNumber::FileAccess, m_archivePath,
        u"cannot write \"%1\": %2"_s.arg(name, archiveMessage(m_disk.get())));
}

} // namespace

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
    Extraction extraction(archivePath, root, limits, fit);
    if (PackError error = extraction.open())
        return error;
    for (;;) {
        archive_entry *entry = nullptr;
        bool more = false;
        if (PackError error = extraction.next(entry, more))
            return error;
        if (!more)
            return extraction.finish();
        if (PackError error = extraction.extract(entry))
            return error;
    }
}
