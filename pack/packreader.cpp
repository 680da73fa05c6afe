// SPDX-License-Identifier: GPL-3.0-or-later
#include "packreader.h"

#include "charscan.h"
#include "filebytes.h"
#include "sharedtext.h"

#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t Quote = u'"';

struct KeyWord
{
    QLatin1StringView word;
    LineKind kind;
};

// No key word is the start of another, so at most one matches a line and their order only
// decides how soon: entries first, which most lines are.
constexpr std::array<KeyWord, 7> KeyWords { {
    { QLatin1StringView("smiley"), LineKind::Smiley },
    { QLatin1StringView("name"), LineKind::Name },
    { QLatin1StringView("author"), LineKind::Author },
    { QLatin1StringView("date"), LineKind::Date },
    { QLatin1StringView("version"), LineKind::Version },
    { QLatin1StringView("selectionsize"), LineKind::SelectionSize },
    { QLatin1StringView("buttonsmiley"), LineKind::ButtonSmiley },
} };

// The key words are ASCII, and so is their letter case: a lookalike such as the Kelvin
// sign does not spell "k".
bool startsWithKeyWord(QStringView text, QLatin1StringView lowerWord)
{
    if (text.size() < lowerWord.size())
        return false;
    for (qsizetype i = 0; i < lowerWord.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        if (c != lowerWord[i].unicode())
            return false;
    }
    return true;
}

bool continuesWord(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// "smiley" in any letter case: setting bit 5 of each character folds only an ASCII capital
// onto its small letter here, since every character compared with is a small letter.
bool startsWithSmiley(QStringView text)
{
    if (text.size() < 6)
        return false;
    constexpr auto units = [](char16_t a, char16_t b, char16_t c, char16_t d) {
        return quint64(a) | quint64(b) << 16 | quint64(c) << 32 | quint64(d) << 48;
    };
    constexpr quint64 Fold = units(0x20, 0x20, 0x20, 0x20);
    const quint64 head = qFromLittleEndian<quint64>(text.utf16());
    const quint32 tail = qFromLittleEndian<quint32>(text.utf16() + 4);
    return ((head | Fold) == units(u's', u'm', u'i', u'l'))
        & ((tail | quint32(Fold)) == quint32(units(u'e', u'y', 0, 0)));
}

// Every `drop` removed, then spaces trimmed at both ends: the same as trimming spaces and
// `drop` together at the ends and removing `drop` from what is left. `keep` makes the string
// of a piece that needs no removal.
template<typename Keep> QString droppedAndTrimmed(QStringView text, char16_t drop, Keep &&keep)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == drop))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == drop))
        --end;
    const QStringView kept = text.sliced(begin, end - begin);
    // Most pieces are a digit or two: a loop here is quicker than Qt's search call.
    if (std::find(kept.begin(), kept.end(), QChar(drop)) == kept.end())
        return keep(kept);
    QString out;
    out.reserve(kept.size());
    for (QChar c : kept) {
        if (c != drop)
            out.append(c);
    }
    return out;
}

QString copied(QStringView text)
{
    return text.toString();
}

// A Path written as ".\a.gif" names the file beside the pack; "..\a.gif" is another file.
QStringView withoutDotSlashPrefix(QStringView path)
{
    while (path.size() >= 2 && path[0] == u'.' && path[1] == u'\\')
        path = path.sliced(2);
    return path;
}

} // namespace

LineKind classifyLine(QStringView line)
{
    qsizetype start = 0;
    while (start < line.size() && (line[start] == u' ' || line[start] == u'\t'))
        ++start;
    if (start == line.size())
        return LineKind::Blank;
    if (line[start] == u';')
        return LineKind::Comment;
    const QStringView rest = line.sliced(start);
    // Nearly every line is an entry's: its key word is told by two compares rather than a
    // loop over its letters.
    if (startsWithSmiley(rest))
        return rest.size() == 6 || !continuesWord(rest[6]) ? LineKind::Smiley : LineKind::Unknown;
    // Only the key words that start with the line's first letter can match.
    const char16_t first = rest[0].unicode() | 0x20;
    for (const KeyWord &key : KeyWords) {
        if (key.word[0].unicode() == first && startsWithKeyWord(rest, key.word)
            && (rest.size() == key.word.size() || !continuesWord(rest[key.word.size()])))
            return key.kind;
    }
    return LineKind::Unknown;
}

QString headerValue(QStringView line)
{
    const qsizetype equals = line.indexOf(u'=');
    return droppedAndTrimmed(equals < 0 ? line : line.sliced(equals + 1), Quote, copied);
}

bool GetButtonStr(QStringView line, QString &ButtonSmiley)
{
    const qsizetype q1 = line.indexOf(Quote);
    if (q1 < 0)
        return false;
    const qsizetype q2 = line.indexOf(Quote, q1 + 1);
    if (q2 < 0)
        return false;
    // The opening quote shields the leading spaces from the trim; only trailing ones go.
    QStringView value = line.sliced(q1 + 1, q2 - q1 - 1);
    while (value.endsWith(u' '))
        value.chop(1);
    ButtonSmiley = value.toString();
    return true;
}

namespace {

// The fields of an entry line, each string made by `keep` from its piece of the line.
template<typename Keep> int readEntryFields(QStringView sData, SmileItem &item, Keep &&keep)
{
    std::array<qsizetype, 6> q {};
    const int found = findAll(sData.utf16(), sData.size(), Quote, q.data(), int(q.size()));
    const auto between = [&](int from, int to) {
        return sData.sliced(q[from] + 1, q[to] - q[from] - 1);
    };

    if (found < 2)
        return 0;
    item.Path = keep(withoutDotSlashPrefix(trimSpaces(between(0, 1))));
    if (found < 3)
        return 1;
    item.Value = droppedAndTrimmed(between(1, 2), u',', keep);
    if (found < 4)
        return 2;
    item.Smiles = keep(trimSpaces(between(2, 3)));
    if (found < 6)
        return 3;
    item.PasteSmile = keep(trimSpaces(between(4, 5)));
    return 4;
}

} // namespace

int GetStr(QStringView sData, SmileItem &item)
{
    return readEntryFields(sData, item, copied);
}

bool isHiddenEntryLine(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
        ++i;
    const qsizetype star = i + 6; // past "Smiley"
    return star < line.size() && line[star] == u'*';
}

namespace {

LoadResult readSource(std::shared_ptr<PackSource> source, SmilePack &pack)
{
    LoadResult result;
    pack.Count = 0;
    pack.EraseItems();
    for (int f = 0; f < HeaderFieldCount; ++f)
        pack.header(static_cast<HeaderField>(f)).clear();
    pack.headerLine.fill(-1);
    pack.encoding = source->encoding;

    const QString &text = source->text;
    SharedPieces shared(text);
    // An entry line takes at least seven characters with its line end; growing the tables
    // step by step would move every entry read so far again and again.
    const qsizetype entryBound = qMin(qsizetype(SmilePack::MaxCount), (text.size() + 1) / 7);
    pack.Items.reserve(entryBound);
    result.rows.reserve(entryBound);

    const int lineCount = int(source->lines.size());
    QList<int> &entryLines = source->entryLines;
    entryLines.clear();
    entryLines.reserve(entryBound);
    for (int i = 0; i < lineCount; ++i) {
        const QStringView line = source->lineText(i);
        const LineKind kind = classifyLine(line);
        if (kind == LineKind::Smiley) {
            entryLines.append(i);
            if (!pack.AppendItem()) {
                ++result.leftOut;
                continue;
            }
            SmileItem &item = pack.Items.last();
            readEntryFields(line, item, shared);
            item.Hidden = isHiddenEntryLine(line);
            item.sourceLine = i;
            // Made from the piece again, not copied from the field just stored: the copy's wide
            // load would wait for those stores.
            result.rows.append({ pack.Count, shared(QStringView(item.PasteSmile)) });
        } else if (isHeaderKind(kind)) {
            const HeaderField field = headerFieldOf(kind);
            if (field == HeaderField::ButtonSmiley) {
                // A line of too few quotes keeps the value an earlier line gave, and that line
                // stays the field's, so that a save compares and rewrites the line the value
                // came from. Alone, it names the field, empty, as the box shows it.
                if (GetButtonStr(line, pack.ButtonSmiley) || pack.headerLine[int(field)] < 0)
                    pack.headerLine[int(field)] = i;
            } else {
                pack.header(field) = headerValue(line);
                pack.headerLine[int(field)] = i;
            }
        }
    }
    pack.source = std::move(source);
    return result;
}

} // namespace

LoadResult readPackBytes(QByteArray bytes, SmilePack &pack)
{
    // The pack read before goes first, so that the new one's tables take its memory rather
    // than fresh pages beside it.
    pack.EraseItems();
    pack.source.reset();
    return readSource(makePackSource(std::move(bytes)), pack);
}

LoadResult readPackText(QStringView text, SmilePack &pack)
{
    return readPackBytes(text.toUtf8(), pack);
}

LoadResult LoadPack(SmilePack &pack)
{
    QByteArray bytes;
    if (PackError error = readWholeFile(pack.PackFile, bytes)) {
        LoadResult result;
        result.error = std::move(error);
        return result;
    }
    return readPackBytes(std::move(bytes), pack);
}

SmilePack packFor(const QString &path)
{
    const QFileInfo info(path);
    SmilePack pack;
    pack.PackFile = path;
    pack.PackDir = info.absolutePath() + u'/';
    pack.PackTitle = info.fileName();
    return pack;
}
