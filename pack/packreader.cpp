#include "packreader.h"

#include "filebytes.h"
#include "linesplitter.h"

#include <array>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t Quote = u'"';

struct KeyWord
{
    QLatin1StringView word;
    LineKind kind;
};

// In the order the rules are tried.
constexpr std::array<KeyWord, 7> KeyWords { {
    { QLatin1StringView("name"), LineKind::Name },
    { QLatin1StringView("author"), LineKind::Author },
    { QLatin1StringView("date"), LineKind::Date },
    { QLatin1StringView("version"), LineKind::Version },
    { QLatin1StringView("selectionsize"), LineKind::SelectionSize },
    { QLatin1StringView("buttonsmiley"), LineKind::ButtonSmiley },
    { QLatin1StringView("smiley"), LineKind::Smiley },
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

// Every `drop` removed, then spaces trimmed at both ends: the same as trimming spaces and
// `drop` together at the ends and removing `drop` from what is left.
QString droppedAndTrimmed(QStringView text, char16_t drop)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == drop))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == drop))
        --end;
    const QStringView kept = text.sliced(begin, end - begin);
    if (!kept.contains(QChar(drop)))
        return kept.toString();
    QString out;
    out.reserve(kept.size());
    for (QChar c : kept) {
        if (c != drop)
            out.append(c);
    }
    return out;
}

// A Path written as ".\a.gif" names the file beside the pack; "..\a.gif" is another file.
QStringView withoutDotSlashPrefix(QStringView path)
{
    while (path.startsWith(u".\\"))
        path = path.sliced(2);
    return path;
}

} // namespace

QStringView trimSpaces(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.sliced(begin, end - begin);
}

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
    for (const KeyWord &key : KeyWords) {
        if (startsWithKeyWord(rest, key.word)
            && (rest.size() == key.word.size() || !continuesWord(rest[key.word.size()])))
            return key.kind;
    }
    return LineKind::Unknown;
}

QString headerValue(QStringView line)
{
    const qsizetype equals = line.indexOf(u'=');
    return droppedAndTrimmed(equals < 0 ? line : line.sliced(equals + 1), Quote);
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
    std::array<qsizetype, 6> q {};
    int found = 0;
    for (qsizetype i = 0; i < sData.size() && found < 6; ++i) {
        if (sData[i] == Quote)
            q[found++] = i;
    }
    const auto between = [&](int from, int to) {
        return sData.sliced(q[from] + 1, q[to] - q[from] - 1);
    };

    if (found < 2)
        return 0;
    item.Path = withoutDotSlashPrefix(trimSpaces(between(0, 1))).toString();
    if (found < 3)
        return 1;
    item.Value = droppedAndTrimmed(between(1, 2), u',');
    if (found < 4)
        return 2;
    item.Smiles = trimSpaces(between(2, 3)).toString();
    if (found < 6)
        return 3;
    item.PasteSmile = trimSpaces(between(4, 5)).toString();
    return 4;
}

QString rowLabel(int count, QStringView pasteSmile)
{
    constexpr QStringView Before = u"Smile № ";
    constexpr QStringView Between = u" - ";
    // The digits go straight into the label: no temporary string per row.
    char16_t digits[12];
    qsizetype length = 0;
    unsigned rest = count < 0 ? 0u - unsigned(count) : unsigned(count);
    do {
        digits[std::size(digits) - 1 - length++] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest);
    if (count < 0)
        digits[std::size(digits) - 1 - length++] = u'-';
    QString label;
    label.reserve(Before.size() + length + Between.size() + pasteSmile.size());
    label.append(Before)
        .append(QStringView(digits + std::size(digits) - length, length))
        .append(Between)
        .append(pasteSmile);
    return label;
}

QStringList rowLabels(const QList<EntryRow> &rows)
{
    QStringList labels;
    labels.reserve(rows.size());
    for (const EntryRow &row : rows)
        labels.append(row.label());
    return labels;
}

LoadResult readPackText(QStringView text, SmilePack &pack)
{
    LoadResult result;
    pack.Count = 0;
    pack.EraseItems();
    // An entry line takes at least seven characters with its line end; growing the tables
    // step by step would move every entry read so far again and again.
    const qsizetype entryBound = qMin(qsizetype(SmilePack::MaxCount), (text.size() + 1) / 7);
    pack.Items.reserve(entryBound);
    result.rows.reserve(entryBound);

    LineSplitter lines(text);
    QStringView line;
    while (lines.next(line)) {
        const LineKind kind = classifyLine(line);
        if (kind == LineKind::Smiley) {
            if (!pack.AppendItem()) {
                ++result.leftOut;
                continue;
            }
            SmileItem &item = pack.Items.last();
            GetStr(line, item);
            result.rows.append({ pack.Count, item.PasteSmile });
        } else if (kind == LineKind::ButtonSmiley) {
            // The box shows the field also when the line held too few quotes, so the
            // field counts as named either way.
            GetButtonStr(line, pack.ButtonSmiley);
            result.named.set(static_cast<int>(HeaderField::ButtonSmiley));
        } else if (isHeaderKind(kind)) {
            const HeaderField field = headerFieldOf(kind);
            pack.header(field) = headerValue(line);
            result.named.set(static_cast<int>(field));
        }
    }
    return result;
}

LoadResult readPackBytes(QByteArrayView bytes, SmilePack &pack)
{
    PackEncoding encoding = PackEncoding::Windows1251;
    const QString text = decodePackBytes(bytes, &encoding);
    pack.encoding = encoding;
    return readPackText(text, pack);
}

LoadResult LoadPack(SmilePack &pack)
{
    QByteArray bytes;
    if (PackError error = readWholeFile(pack.PackFile, bytes)) {
        LoadResult result;
        result.error = std::move(error);
        return result;
    }
    return readPackBytes(bytes, pack);
}
