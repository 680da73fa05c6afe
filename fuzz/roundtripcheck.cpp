// SPDX-License-Identifier: GPL-3.0-or-later
#include "roundtripcheck.h"

#include "packreader.h"
#include "packwriter.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr std::array<HeaderField, HeaderFieldCount> HeaderFields = allHeaderFields();

bool holdsLineEnd(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

bool isTrimmed(const QString &text)
{
    return !text.startsWith(u' ') && !text.endsWith(u' ');
}

QString entryName(qsizetype index, const char *field)
{
    return u"entry %1 %2"_s.arg(index).arg(QLatin1StringView(field));
}

// What any read must give, whatever the bytes were.
QString readViolation(const SmilePack &pack, const LoadResult &result)
{
    if (result.error)
        return u"reading bytes reported error %1"_s.arg(result.error.number);
    if (pack.Count < 0 || pack.Count != pack.Items.size())
        return u"Count %1 with %2 entries"_s.arg(pack.Count).arg(pack.Items.size());
    if (result.rows.size() != pack.Count)
        return u"%1 rows for %2 entries"_s.arg(result.rows.size()).arg(pack.Count);
    if (result.leftOut > 0 && pack.Count != SmilePack::MaxCount)
        return u"%1 entries left out of a table of %2"_s.arg(result.leftOut).arg(pack.Count);
    for (HeaderField field : HeaderFields) {
        const QString &value = pack.header(field);
        const QString key = headerKey(field);
        if (!pack.namesHeader(field) && !value.isEmpty())
            return key + u" set though the file does not name it"_s;
        if (holdsLineEnd(value) || value.contains(u'"'))
            return key + u" holds a line end or a quote"_s;
        const bool trimmed
            = field == HeaderField::ButtonSmiley ? !value.endsWith(u' ') : isTrimmed(value);
        if (!trimmed)
            return key + u" keeps spaces the reader trims"_s;
    }
    for (qsizetype i = 0; i < pack.Items.size(); ++i) {
        const SmileItem &item = pack.Items.at(i);
        if (result.rows.at(i).label() != rowLabel(int(i + 1), item.PasteSmile))
            return u"row %1 reads \"%2\""_s.arg(i).arg(result.rows.at(i).label());
        for (const QString *field : { &item.Path, &item.Value, &item.Smiles, &item.PasteSmile }) {
            if (holdsLineEnd(*field) || field->contains(u'"'))
                return entryName(i, "field") + u" holds a line end or a quote"_s;
        }
        if (item.Value.contains(u','))
            return entryName(i, "Value") + u" holds a comma"_s;
        if (!isTrimmed(item.Value) || !isTrimmed(item.Smiles) || !isTrimmed(item.PasteSmile)
            || item.Path.endsWith(u' '))
            return entryName(i, "field") + u" keeps spaces the reader trims"_s;
        if (item.Path.startsWith(u".\\"))
            return entryName(i, "Path") + u" keeps its \".\\\" prefix"_s;
    }
    return {};
}

// Every entry's hidden flag turned over, the last entry moved to the front and Name given
// another value: each entry line and the Name line are written anew in the writer's form, the
// moved line stands before the others, every other line stays as it was.
void editEverything(SmilePack &pack)
{
    for (qsizetype i = 0; i < pack.Items.size(); ++i)
        pack.setHidden(i, !pack.Items.at(i).Hidden);
    if (pack.Items.size() > 1)
        pack.moveItem(pack.Items.size() - 1, 0);
    pack.setHeader(HeaderField::Name, pack.Name + u'+');
}

} // namespace

QString roundTripViolation(QByteArrayView bytes)
{
    SmilePack first;
    const LoadResult firstRead = readPackBytes(bytes.toByteArray(), first);
    if (QString broken = readViolation(first, firstRead); !broken.isEmpty())
        return u"first read: "_s + broken;
    if (const QByteArray saved = packBytes(first); saved != bytes)
        return u"an unedited save gives other bytes (%1 against %2)"_s.arg(saved.size())
            .arg(bytes.size());

    SmilePack edited = first;
    editEverything(edited);
    const QByteArray saved = packBytes(edited);
    SmilePack second;
    const LoadResult secondRead = readPackBytes(saved, second);
    if (QString broken = readViolation(second, secondRead); !broken.isEmpty())
        return u"second read: "_s + broken;
    if (secondRead.leftOut != firstRead.leftOut || second.Count != first.Count)
        return u"%1 entries read back as %2 (%3 left out)"_s.arg(first.Count)
            .arg(second.Count)
            .arg(secondRead.leftOut);
    for (HeaderField field : HeaderFields) {
        if (second.header(field) != edited.header(field))
            return u"%1 \"%2\" read back as \"%3\""_s.arg(
                headerKey(field), edited.header(field), second.header(field));
    }
    // The one value the reader gives that a rewritten line does not keep: a Path whose ".\"
    // prefix hid leading spaces («.\ a.gif» reads as « a.gif»), which the next read trims.
    for (qsizetype i = 0; i < edited.Items.size(); ++i) {
        const SmileItem &was = edited.Items.at(i);
        const SmileItem &is = second.Items.at(i);
        if (is.Value != was.Value || is.Smiles != was.Smiles || is.PasteSmile != was.PasteSmile
            || is.Hidden != was.Hidden)
            return entryName(i, "fields") + u" changed in a round trip"_s;
        if (is.Path != was.Path && (!was.Path.startsWith(u' ') || !was.Path.endsWith(is.Path)))
            return entryName(i, "Path") + u" \"%1\" read back as \"%2\""_s.arg(was.Path, is.Path);
    }
    if (packBytes(second) != saved)
        return u"an unedited save of the edited pack gives other bytes"_s;
    return {};
}
