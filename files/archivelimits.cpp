// SPDX-License-Identifier: GPL-3.0-or-later
#include "archivelimits.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

using Kind = ArchiveRefusal::Kind;

// A name of thousands of characters is shown by its start.
QString shown(const QString &name)
{
    return name.size() <= 200 ? name : name.first(200) + u"..."_s;
}

ArchiveRefusal refusal(Kind kind, const QString &name, const QString &why)
{
    return { kind, u"entry \"%1\" %2"_s.arg(shown(name), why) };
}

// Staging folders, their locks and journals are found by this start of their names: a member so
// named would be taken for one of ours by the next run that stages in its folder.
bool isReservedPart(QStringView part)
{
    return part.startsWith(u".grinwright-", Qt::CaseInsensitive);
}

} // namespace

ArchiveTally::ArchiveTally(const ArchiveLimits &limits)
    : m_limits(limits)
{ }

ArchiveRefusal ArchiveTally::takeName(const QString &name, bool folder)
{
    if (name.isEmpty() || name.contains(QChar(0)))
        return refusal(Kind::Unsafe, name, u"has no usable name"_s);
    if (name.startsWith(u'/') || name.startsWith(u'\\')
        || (name.size() > 1 && name[1] == u':' && name[0].isLetter()))
        return refusal(Kind::Unsafe, name, u"is an absolute path"_s);
    // A character takes at most three bytes in UTF-8 (a pair of surrogates four).
    if (name.size() * 3 > m_limits.maxNameBytes && name.toUtf8().size() > m_limits.maxNameBytes)
        return refusal(
            Kind::TooLong, name, u"has a name longer than %1 bytes"_s.arg(m_limits.maxNameBytes));
    // "." and empty parts name nothing: "p/./a.png" and "p//a.png" are "p/a.png".
    QString path;
    int depth = 0;
    bool plain = !name.contains(u'\\');
    const QString slashed = plain ? name : QString(name).replace(u'\\', u'/');
    // Walked in place: a bundle asks this for every picture of the largest pack.
    for (qsizetype start = 0; start <= slashed.size();) {
        qsizetype end = slashed.indexOf(u'/', start);
        if (end < 0)
            end = slashed.size();
        const QStringView part = QStringView(slashed).sliced(start, end - start);
        start = end + 1;
        if (part == u"..")
            return refusal(Kind::Unsafe, name, u"climbs out of the target folder with \"..\""_s);
        if (isReservedPart(part))
            return refusal(Kind::Reserved, name,
                u"is named like the editor's own staging folders (.grinwright-...)"_s);
        if (part.isEmpty() || part == u".") {
            plain = false;
            continue;
        }
        ++depth;
    }
    if (plain) {
        path = name;
    } else {
        QStringList parts;
        for (const QString &part : slashed.split(u'/', Qt::SkipEmptyParts)) {
            if (part != u".")
                parts.append(part);
        }
        path = parts.join(u'/');
    }
    if (depth == 0)
        return refusal(Kind::Unsafe, name, u"has no usable name"_s);
    if (depth > m_limits.maxDepth)
        return refusal(
            Kind::TooDeep, name, u"is more than %1 folders deep"_s.arg(m_limits.maxDepth));

    qint64 added = 0;
    if (const auto seen = m_names.constFind(path); seen != m_names.cend()) {
        if (!folder || *seen != Seen::ImpliedFolder)
            return refusal(Kind::NamedTwice, name, u"is named twice"_s);
        m_names[path] = Seen::Folder;
    } else {
        m_names.insert(path, folder ? Seen::Folder : Seen::File);
        ++added;
    }
    // The folders above it, up to the first one known: each counts once.
    for (qsizetype end = path.lastIndexOf(u'/'); end > 0; end = path.lastIndexOf(u'/', end - 1)) {
        const QString above = path.first(end);
        const auto seen = m_names.constFind(above);
        if (seen != m_names.cend()) {
            if (*seen == Seen::File)
                return refusal(Kind::NamedTwice, name,
                    u"is named twice: \"%1\" is a file and a folder"_s.arg(shown(above)));
            break;
        }
        m_names.insert(above, Seen::ImpliedFolder);
        ++added;
    }
    m_entries += added;
    if (m_entries > m_limits.maxEntries)
        return { Kind::TooMany,
            u"more than %1 entries (files and folders)"_s.arg(m_limits.maxEntries) };
    return {};
}

ArchiveRefusal ArchiveTally::takeBytes(const QString &name, qint64 entryBytes, qint64 added)
{
    m_total += added;
    if (entryBytes > m_limits.maxEntryBytes)
        return refusal(
            Kind::TooLarge, name, u"is larger than %1 bytes"_s.arg(m_limits.maxEntryBytes));
    if (m_total > m_limits.maxTotalBytes)
        return { Kind::TotalTooLarge,
            u"larger than %1 bytes unpacked"_s.arg(m_limits.maxTotalBytes) };
    return {};
}
