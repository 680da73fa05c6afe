// SPDX-License-Identifier: GPL-3.0-or-later
#include "archivenames.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <archive.h>
#include <archive_entry.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct ReadDeleter
{
    void operator()(archive *a) const { archive_read_free(a); }
};

// All the names held at once: far more than the entries of any pack take.
constexpr qsizetype MaxNameBytes = qsizetype(16) << 20;
// The wanted entries read: a pack to unpack has one, a few at most.
constexpr qsizetype MaxWanted = 8;

PackError refused(const QString &archivePath, const QString &why)
{
    return { ErrorNumber::FileAccess, QFileInfo(archivePath).fileName() + u": "_s + why };
}

std::optional<QString> decoded(QByteArrayView bytes, const char *codePage)
{
    QStringDecoder decoder(codePage, QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    return text;
}

struct StoredNames
{
    QList<QByteArray> names;
    QHash<qsizetype, QByteArray> contents;
};

PackError readStoredNames(const QString &archivePath, qint64 maxEntries, qint64 maxEntryBytes,
    qint64 maxTotalBytes, const NameFit &fit, StoredNames &stored)
{
    // Passing over a gzip's entries still inflates them: what the unpacking would take, and
    // a tar's headers for each entry, at most.
    const qint64 maxStream = maxTotalBytes + maxEntries * 4096;
    std::unique_ptr<archive, ReadDeleter> in(archive_read_new());
    archive_read_support_format_zip(in.get());
    archive_read_support_format_tar(in.get());
    archive_read_support_filter_gzip(in.get());
    if (archive_read_open_filename(in.get(), QFile::encodeName(archivePath).constData(), 64 * 1024)
        != ARCHIVE_OK)
        return refused(archivePath, u"not a readable archive"_s);
    qsizetype nameBytes = 0;
    for (;;) {
        archive_entry *entry = nullptr;
        const int status = archive_read_next_header(in.get(), &entry);
        if (status == ARCHIVE_EOF)
            return {};
        if (status < ARCHIVE_WARN)
            return refused(archivePath, u"broken archive"_s);
        if (archive_filter_bytes(in.get(), 0) > maxStream)
            return { ErrorNumber::OutOfMemory,
                QFileInfo(archivePath).fileName()
                    + u": larger than %1 bytes unpacked"_s.arg(maxTotalBytes) };
        if (stored.names.size() >= maxEntries)
            return { ErrorNumber::OutOfMemory,
                QFileInfo(archivePath).fileName() + u": more than %1 entries"_s.arg(maxEntries) };
        const char *raw = archive_entry_pathname(entry);
        const char *utf8 = archive_entry_pathname_utf8(entry);
        const QByteArray name
            = raw && !isUtf8(raw) ? QByteArray(raw) : QByteArray(utf8 ? utf8 : raw);
        nameBytes += name.size();
        if (nameBytes > MaxNameBytes)
            return { ErrorNumber::OutOfMemory,
                QFileInfo(archivePath).fileName()
                    + u": names longer than %1 bytes in all"_s.arg(MaxNameBytes) };
        if (fit.wants && stored.contents.size() < MaxWanted && fit.wants(name)) {
            QByteArray bytes;
            char buffer[64 * 1024];
            la_ssize_t n = 0;
            while ((n = archive_read_data(in.get(), buffer, sizeof buffer)) > 0
                && bytes.size() + n <= maxEntryBytes)
                bytes.append(buffer, n);
            // One too large is refused when it is unpacked; it tells nothing here.
            if (n == 0)
                stored.contents.insert(stored.names.size(), bytes);
            else if (n < 0)
                return refused(archivePath, u"broken archive"_s);
        }
        stored.names.append(name);
    }
}

// Every name in one code page; nothing when one of them does not read in it.
std::optional<QStringList> namesIn(const QList<QByteArray> &stored, const char *codePage)
{
    QStringList names;
    names.reserve(stored.size());
    for (const QByteArray &name : stored) {
        std::optional<QString> read = readStoredName(name, codePage);
        if (!read)
            return std::nullopt;
        names.append(*read);
    }
    return names;
}

} // namespace

bool isUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding is lazy: only the text made runs it.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

std::optional<QString> readStoredName(QByteArrayView stored, const QByteArray &codePage)
{
    if (isUtf8(stored))
        return QString::fromUtf8(stored);
    if (codePage.isEmpty())
        return std::nullopt;
    return decoded(stored, codePage.constData());
}

QString storedNameText(QByteArrayView stored)
{
    QString text;
    for (const char c : stored) {
        const uchar byte = uchar(c);
        if (byte >= 0x20 && byte < 0x7f)
            text += QChar(byte);
        else
            text += u"\\x%1"_s.arg(byte, 2, 16, QChar(u'0'));
    }
    return text;
}

PackError chooseNameCodePage(const QString &archivePath, qint64 maxEntries, qint64 maxEntryBytes,
    qint64 maxTotalBytes, const NameFit &fit, QByteArray &codePage)
{
    StoredNames stored;
    if (PackError error
        = readStoredNames(archivePath, maxEntries, maxEntryBytes, maxTotalBytes, fit, stored))
        return error;
    std::optional<QStringList> best;
    qsizetype bestFound = -1;
    for (const char *candidate : NameCodePages) {
        std::optional<QStringList> names = namesIn(stored.names, candidate);
        if (!names)
            continue;
        const qsizetype found = fit.found ? fit.found(*names, stored.contents) : 0;
        if (found > bestFound) {
            bestFound = found;
            best = std::move(names);
            codePage = candidate;
        }
    }
    if (!best) {
        for (const QByteArray &name : std::as_const(stored.names)) {
            if (!namesIn({ name }, NameCodePages[0]))
                return refused(archivePath,
                    u"entry \"%1\" has a name that reads in none of its code pages"_s.arg(
                        storedNameText(name)));
        }
        return refused(archivePath, u"names that read in none of its code pages"_s);
    }
    // Two entries must never become one name.
    QHash<QString, qsizetype> seen;
    seen.reserve(best->size());
    for (qsizetype i = 0; i < best->size(); ++i) {
        QString name = best->at(i);
        const bool folder = name.endsWith(u'/');
        if (folder)
            name.chop(1);
        // A folder named twice is still one folder.
        const auto first = seen.constFind(name);
        if (first != seen.cend() && !(folder && best->at(first.value()).endsWith(u'/')))
            return refused(archivePath,
                u"entries \"%1\" and \"%2\" both read as \"%3\" (in %4)"_s.arg(
                    storedNameText(stored.names[first.value()]), storedNameText(stored.names[i]),
                    name, QString::fromLatin1(codePage)));
        seen.insert(name, i);
    }
    return {};
}
