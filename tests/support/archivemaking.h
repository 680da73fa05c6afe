// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Hand-made archives, hostile ones made the way an attacker would, and archives read back.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QtEndian>
#include <archive.h>
#include <archive_entry.h>

struct Member
{
    QByteArray path;
    QByteArray data;
    int type;
    QByteArray link; // symbolic link target, or hard link source with hardlink set
    bool hardlink;
};

inline Member file(const QByteArray &path, const QByteArray &data)
{
    return { path, data, AE_IFREG, {}, false };
}

inline Member folder(const QByteArray &path)
{
    return { path, {}, AE_IFDIR, {}, false };
}

inline Member linkTo(const QByteArray &path, const QByteArray &target)
{
    return { path, {}, AE_IFLNK, target, false };
}

inline Member hardLinkTo(const QByteArray &path, const QByteArray &target)
{
    return { path, {}, AE_IFREG, target, true };
}

inline bool makeArchive(const QString &path, bool zip, const QList<Member> &members)
{
    archive *a = archive_write_new();
    if (zip) {
        archive_write_set_format_zip(a);
    } else {
        archive_write_set_format_pax_restricted(a);
        archive_write_add_filter_gzip(a);
    }
    bool ok = archive_write_open_filename(a, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    for (const Member &m : members) {
        archive_entry *e = archive_entry_new();
        archive_entry_set_pathname(e, m.path.constData());
        archive_entry_set_filetype(e, m.type);
        archive_entry_set_perm(e, 0644);
        if (m.hardlink)
            archive_entry_set_hardlink(e, m.link.constData());
        else if (m.type == AE_IFLNK)
            archive_entry_set_symlink(e, m.link.constData());
        archive_entry_set_size(e, m.type == AE_IFREG && !m.hardlink ? m.data.size() : 0);
        ok = ok && archive_write_header(a, e) == ARCHIVE_OK;
        if (m.type == AE_IFREG && !m.hardlink)
            ok = ok && archive_write_data(a, m.data.constData(), m.data.size()) == m.data.size();
        archive_entry_free(e);
    }
    ok = ok && archive_write_close(a) == ARCHIVE_OK;
    archive_write_free(a);
    return ok;
}

// A zip entry as tools other than libarchive write it: the name's bytes as they are, and the
// UTF-8 flag set or not.
struct RawZipMember
{
    QByteArray name;
    QByteArray data;
    bool utf8Flag = false;
};

inline quint32 crc32Of(const QByteArray &data)
{
    quint32 crc = 0xffffffffU;
    for (const char c : data) {
        crc ^= uchar(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xedb88320U : crc >> 1;
    }
    return ~crc;
}

// A stored (uncompressed) zip of members, made byte by byte.
inline QByteArray rawZip(const QList<RawZipMember> &members)
{
    const auto le16 = [](QByteArray &out, quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    const auto le32 = [](QByteArray &out, quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    QByteArray out, directory;
    for (const RawZipMember &m : members) {
        const quint16 flags = m.utf8Flag ? 0x0800 : 0;
        const quint32 crc = crc32Of(m.data);
        const quint32 offset = quint32(out.size());
        for (QByteArray *header : { &out, &directory }) {
            const bool central = header == &directory;
            header->append(central ? "PK\x01\x02" : "PK\x03\x04", 4);
            if (central)
                le16(*header, 20); // made by
            le16(*header, 20);
            le16(*header, flags);
            le16(*header, 0); // stored
            le32(*header, 0x00210000U); // 1980-01-01
            le32(*header, crc);
            le32(*header, quint32(m.data.size()));
            le32(*header, quint32(m.data.size()));
            le16(*header, quint16(m.name.size()));
            le16(*header, 0); // no extra fields
            if (central) {
                le16(*header, 0); // comment
                le16(*header, 0); // disk
                le16(*header, 0); // internal attributes
                le32(*header, (m.name.endsWith('/') ? 040755U : 0100644U) << 16);
                le32(*header, offset);
            }
            header->append(m.name);
        }
        out.append(m.data);
    }
    const quint32 directoryAt = quint32(out.size());
    out.append(directory);
    out.append("PK\x05\x06", 4);
    le32(out, 0); // disks
    le16(out, quint16(members.size()));
    le16(out, quint16(members.size()));
    le32(out, quint32(directory.size()));
    le32(out, directoryAt);
    le16(out, 0);
    return out;
}

// Every entry of an archive by its name, with its bytes; folders end in "/" and hold nothing.
// Empty when the archive does not read to its end.
inline QMap<QString, QByteArray> readArchive(const QString &path)
{
    QMap<QString, QByteArray> entries;
    archive *a = archive_read_new();
    archive_read_support_format_all(a);
    archive_read_support_filter_all(a);
    bool ok
        = archive_read_open_filename(a, QFile::encodeName(path).constData(), 1 << 16) == ARCHIVE_OK;
    archive_entry *e = nullptr;
    int status = ARCHIVE_OK;
    while (ok && (status = archive_read_next_header(a, &e)) == ARCHIVE_OK) {
        QByteArray data;
        char buffer[1 << 14];
        la_ssize_t n = 0;
        while ((n = archive_read_data(a, buffer, sizeof buffer)) > 0)
            data.append(buffer, n);
        ok = n == 0;
        entries.insert(QString::fromUtf8(archive_entry_pathname_utf8(e)), data);
    }
    ok = ok && status == ARCHIVE_EOF;
    archive_read_free(a);
    return ok ? entries : QMap<QString, QByteArray> {};
}
