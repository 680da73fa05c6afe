// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "packerror.h"

#include <QFileInfo>
#include <QString>
#include <archive.h>
#include <archive_entry.h>
#include <memory>

// What the archive writer and the extraction share: libarchive's handles owned, its messages
// read. Only files/ includes it.
namespace ArchiveHandles {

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

inline QString archiveMessage(archive *a)
{
    const char *text = archive_error_string(a);
    return text ? QString::fromUtf8(text) : QStringLiteral("unknown failure");
}

inline PackError failure(int number, const QString &path, const QString &what)
{
    return { number, QFileInfo(path).fileName() + QStringLiteral(": ") + what };
}

} // namespace ArchiveHandles
