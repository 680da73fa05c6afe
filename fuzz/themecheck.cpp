// SPDX-License-Identifier: GPL-3.0-or-later
#include "themecheck.h"

#include "emojinames.h"
#include "themearchive.h"
#include "themeformat.h"
#include "themewarning.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool holdsControl(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20; });
}

// The entries as export hands them to the writer: codes without control characters, each once;
// a file name as a picture on disk can carry it.
QList<ThemeEntry> asExported(const ThemeFormat &format, const QList<ThemeEntry> &entries)
{
    QList<ThemeEntry> exported;
    for (const ThemeEntry &entry : entries) {
        if (entry.file.isEmpty() || holdsControl(entry.file) || entry.file.trimmed() != entry.file)
            continue;
        // Psi keys a picture by its mime type, which the writer takes from the file's ending.
        if (format.name() == u"psi"
            && !QMimeDatabase()
                    .mimeTypeForFile(entry.file, QMimeDatabase::MatchExtension)
                    .name()
                    .startsWith(u"image/"_s))
            continue;
        ThemeEntry kept { entry.file, {}, format.holdsHidden() && entry.hidden, {}, {} };
        for (const QString &code : entry.codes) {
            if (!code.isEmpty() && !holdsControl(code) && !kept.codes.contains(code))
                kept.codes.append(code);
        }
        if (!kept.codes.isEmpty())
            exported.append(kept);
    }
    return exported;
}

// A server's emoji as export hands them to the writer: one name of the server's rule each,
// once (letter case folded where the server folds it), with a picture file.
QList<ThemeEntry> asExportedEmoji(const ThemeFormat &format, const QList<ThemeEntry> &entries)
{
    const NameRule &rule = *format.nameRule();
    QList<ThemeEntry> exported;
    QSet<QString> names;
    for (const ThemeEntry &entry : entries) {
        const QString key = rule.caseBlind ? entry.name.toLower() : entry.name;
        if (entry.file.isEmpty() || holdsControl(entry.file) || entry.file.trimmed() != entry.file
            || !fitsRule(rule, entry.name) || names.contains(key))
            continue;
        names.insert(key);
        exported.append({ entry.file, { codeOfName(entry.name) }, false, entry.name, {} });
    }
    return exported;
}

QString describe(const ThemeEntry &entry)
{
    if (!entry.name.isEmpty())
        return u"%1 = %2"_s.arg(entry.name, entry.file);
    return u"%1 [%2]%3"_s.arg(
        entry.file, entry.codes.join(u" | "_s), entry.hidden ? u" hidden"_s : QString());
}

} // namespace

QString themeRoundTripViolation(const ThemeFormat &format, QByteArrayView bytes)
{
    Theme read;
    QString error;
    if (!format.read(bytes, read, error))
        return {};
    // A server's index keys its entries by name; the others by picture.
    const auto exported = [&](const QList<ThemeEntry> &entries) {
        return format.nameRule() ? asExportedEmoji(format, entries) : asExported(format, entries);
    };
    Theme theme;
    theme.entries = exported(read.entries);
    QList<ThemeWarning> warnings;
    const QByteArray written = format.write(theme, warnings);
    Theme again;
    if (!format.read(written, again, error))
        return u"the written index does not read back: "_s + error;
    QList<ThemeEntry> back = exported(again.entries);
    // Pleroma's files are a map of name to file: it keeps no order, and JSON readers sort it.
    if (format.name() == u"pleroma") {
        const auto byName = [](const ThemeEntry &a, const ThemeEntry &b) {
            return a.name < b.name;
        };
        std::sort(theme.entries.begin(), theme.entries.end(), byName);
        std::sort(back.begin(), back.end(), byName);
    }
    if (back.size() != theme.entries.size())
        return u"%1 entries written, %2 read back"_s.arg(theme.entries.size()).arg(back.size());
    for (qsizetype i = 0; i < back.size(); ++i) {
        if (describe(back[i]) != describe(theme.entries[i]))
            return u"entry %1 written as %2, read back as %3"_s.arg(i).arg(
                describe(theme.entries[i]), describe(back[i]));
    }
    return {};
}

QString archiveViolation(QByteArrayView bytes)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString archive = dir.filePath(u"input"_s);
    QFile file(archive);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), bytes.size()) != bytes.size())
        return {};
    file.close();
    const QString target = dir.filePath(u"out"_s);
    if (!QDir().mkdir(target))
        return {};
    ArchiveLimits limits;
    limits.maxEntries = 64;
    limits.maxEntryBytes = 1 << 20;
    limits.maxTotalBytes = 4 << 20;
    extractThemeArchive(archive, target, limits);

    const QStringList outside
        = QDir(dir.path())
              .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (outside != QStringList({ u"input"_s, u"out"_s }))
        return u"written beside the target: "_s + outside.join(u", "_s);
    qint64 total = 0;
    qint64 count = 0;
    QDirIterator it(target, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        ++count;
        if (info.isSymLink() || (!info.isDir() && !info.isFile()))
            return info.fileName() + u": neither a file nor a folder"_s;
        if (info.isFile()) {
            if (info.size() > limits.maxEntryBytes)
                return info.fileName() + u": past the entry limit"_s;
            total += info.size();
        }
    }
    if (total > limits.maxTotalBytes)
        return u"past the total limit"_s;
    // Folders above an entry are made for it without an entry of their own.
    if (count > 2 * limits.maxEntries + 64)
        return u"%1 names made"_s.arg(count);
    return {};
}
