// SPDX-License-Identifier: GPL-3.0-or-later
#include "iniprofile.h"

#include "filebytes.h"
#include "textcodec.h"

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QStringView withoutQuotes(QStringView value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

// Counts characters, not UTF-16 units, so a surrogate pair is never split.
QStringView cutToMaxLength(QStringView value)
{
    qsizetype end = 0;
    for (qsizetype chars = 0; end < value.size() && chars < IniProfile::MaxValueLength; ++chars) {
        const bool pair = value[end].isHighSurrogate() && end + 1 < value.size()
            && value[end + 1].isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return value.first(end);
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniProfile IniProfile::fromFile(const QString &path)
{
    QByteArray bytes;
    if (readWholeFile(path, bytes, MaxFileSize).isError())
        return {};
    return fromText(decodePackBytes(bytes));
}

IniProfile IniProfile::fromText(QStringView text)
{
    IniProfile profile;
    Section *current = nullptr;
    qsizetype lineStart = 0;
    while (lineStart < text.size()) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < text.size() && text[lineEnd] != u'\r' && text[lineEnd] != u'\n')
            ++lineEnd;
        const QStringView line = trimBlanks(text.sliced(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;

        if (line.isEmpty() || line.front() == u';')
            continue;
        if (line.front() == u'[') {
            const qsizetype close = line.indexOf(u']');
            if (close > 0) {
                profile.m_sections.append({ line.sliced(1, close - 1).toString(), {} });
                current = &profile.m_sections.back();
                continue;
            }
        }
        // Lines before the first section and lines without "=" hold no key.
        const qsizetype equals = line.indexOf(u'=');
        if (!current || equals < 0)
            continue;
        const QStringView value = withoutQuotes(trimBlanks(line.sliced(equals + 1)));
        current->entries.append(
            { trimBlanks(line.first(equals)).toString(), cutToMaxLength(value).toString() });
    }
    return profile;
}

std::optional<QString> IniProfile::value(QStringView section, QStringView key) const
{
    for (const Section &s : m_sections) {
        if (!sameName(s.name, section))
            continue;
        for (const Entry &e : s.entries) {
            if (sameName(e.key, key))
                return e.value;
        }
        return std::nullopt;
    }
    return std::nullopt;
}
