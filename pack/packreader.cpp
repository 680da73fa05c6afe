// SPDX-License-Identifier: GPL-3.0-or-later
#include "packreader.h"

#include "charscan.h"
#include "entryline.h"
#include "filebytes.h"
#include "sharedtext.h"

#include <QFileInfo>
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

QString copied(QStringView text, char16_t /*first*/)
{
    return text.toString();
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
    if (EntryLine::startsWithSmiley(line.utf16(), line.size(), start))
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
    const QStringView value = equals < 0 ? line : line.sliced(equals + 1);
    return EntryLine::droppedAndTrimmed(
        value.utf16(), EntryLine::Span { 0, value.size() }, value, '"', copied);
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

int GetStr(QStringView sData, SmileItem &item)
{
    return EntryLine::readFields(sData.utf16(), sData, item, copied);
}

bool isHiddenEntryLine(QStringView line)
{
    return EntryLine::isHidden(line.utf16(), line.size());
}

namespace {

// classifyLine of a line whose bytes are its characters: an entry's line is told from its
// bytes, but for a character from 0x80 on after the key word, which only the text can say is a
// letter.
LineKind classifyBytes(const char *chars, QStringView line)
{
    const qsizetype start = EntryLine::indentOf(chars, line.size());
    if (EntryLine::startsWithSmiley(chars, line.size(), start)) {
        const qsizetype after = start + 6;
        if (after == line.size())
            return LineKind::Smiley;
        const uchar c = uchar(chars[after]);
        return continuesWord(c < 0x80 ? QChar(c) : line[after]) ? LineKind::Unknown
                                                                : LineKind::Smiley;
    }
    return classifyLine(line);
}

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
    // An entry line takes at least seven characters with its line end (six, the last without
    // one), so the tables are made as large as the file could fill and filled in place: an
    // append per entry checks each table's room and sharing every time. What is left over
    // goes at the end.
    const qsizetype entryBound = qMin(qsizetype(SmilePack::MaxCount), (text.size() + 1) / 7);
    pack.Items.resize(entryBound);
    result.rows.resize(entryBound);
    SmileItem *items = pack.Items.data();
    EntryRow *rows = result.rows.data();

    const int lineCount = int(source->lines.size());
    QList<int> &entryLines = source->entryLines;
    entryLines.clear();
    entryLines.reserve(entryBound);
    // Where each byte is the character at the same offset, the lines are looked at in their
    // bytes: half the memory of the text.
    const char *const bytes = source->bytesAreText ? source->bytes.constData() : nullptr;
    for (int i = 0; i < lineCount; ++i) {
        const QStringView line = source->lineText(i);
        const char *const chars = bytes ? bytes + source->lines.at(i).textBegin : nullptr;
        const LineKind kind = chars ? classifyBytes(chars, line) : classifyLine(line);
        if (kind == LineKind::Smiley) {
            entryLines.append(i);
            if (Q_UNLIKELY(pack.Count == pack.Items.size())) {
                if (pack.Count >= SmilePack::MaxCount) {
                    ++result.leftOut;
                    continue;
                }
                // Never, while the bound holds; an entry is never left out for it.
                const qsizetype room
                    = qMin(qsizetype(SmilePack::MaxCount), 2 * pack.Items.size() + 1);
                pack.Items.resize(room);
                result.rows.resize(room);
                items = pack.Items.data();
                rows = result.rows.data();
            }
            SmileItem &item = items[pack.Count++];
            if (chars) {
                EntryLine::readFields(chars, line, item, shared);
                item.Hidden = EntryLine::isHidden(chars, line.size());
            } else {
                EntryLine::readFields(line.utf16(), line, item, shared);
                item.Hidden = isHiddenEntryLine(line);
            }
            item.sourceLine = i;
            // Made from the piece again, not copied from the field just stored: the copy's wide
            // load would wait for those stores.
            rows[pack.Count - 1] = { pack.Count, shared(QStringView(item.PasteSmile)) };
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
    pack.Items.resize(pack.Count);
    result.rows.resize(pack.Count);
    result.rowsText = text;
    pack.source = std::move(source);
    return result;
}

} // namespace

LoadResult::~LoadResult()
{
    if (rowsText.isNull() || !rows.isDetached())
        return;
    SharedPiecesRelease release(rowsText);
    for (EntryRow &row : rows)
        release.release(row.pasteSmile);
}

LoadResult readPackBytes(QByteArray bytes, SmilePack &pack)
{
    if (bytes.size() > MaxPackFileSize) {
        LoadResult result;
        result.error = tooLargeError(MaxPackFileSize);
        return result;
    }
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
