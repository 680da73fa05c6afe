#include "packlint.h"

#include "codeconflicts.h"
#include "linesplitter.h"
#include "packreader.h"
#include "picturelookup.h"
#include "smilepack.h"
#include "textcodec.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// The reader takes the key word "Smiley" only when a non-word character follows it; a save
// writes "Smiley = ", so a "*" there is lost.
bool hasSmileyStar(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
        ++i;
    const qsizetype star = i + 6; // past "Smiley", which classifyLine found at i
    return star < line.size() && line[star] == u'*';
}

// In text decoded from Windows-1251 the bytes the code page leaves undefined come back as
// C1 control characters (0x98 as U+0098); every other character came from a real one.
QChar firstUndefined1251(QStringView line)
{
    for (QChar c : line) {
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9f)
            return c;
    }
    return {};
}

class Linter
{
public:
    Linter(const QString &packDir, bool is1251)
        : m_packDir(packDir)
        , m_is1251(is1251)
    { }

    void lintLine(int number, QStringView line)
    {
        const LineKind kind = classifyLine(line);
        if (kind == LineKind::Comment)
            report(number, u"comment, dropped by a save"_s);
        else if (kind == LineKind::Unknown)
            report(number, u"unknown line, ignored by the reader and dropped by a save"_s);
        else if (kind == LineKind::Smiley)
            lintEntry(number, line);
        else if (isHeaderKind(kind))
            lintHeader(number, line, headerFieldOf(kind));

        if (m_is1251) {
            const QChar undefined = firstUndefined1251(line);
            if (!undefined.isNull())
                report(number,
                    u"byte 0x%1 is not defined in Windows-1251"_s.arg(
                        QString::number(undefined.unicode(), 16).toUpper()));
        }
    }

    QList<LintFinding> finish()
    {
        for (const CodeConflict &conflict : findCodeConflicts(m_items))
            report(m_itemLines.at(conflict.entry), conflictMessage(conflict, m_items));
        if (m_firstLeftOut != 0)
            report(m_firstLeftOut,
                u"more than %1 entries: %2 entry lines from here on are left out"_s.arg(
                    QString::number(SmilePack::MaxCount),
                    QString::number(m_entries - SmilePack::MaxCount)));
        std::stable_sort(m_findings.begin(), m_findings.end(),
            [](const LintFinding &a, const LintFinding &b) { return a.line < b.line; });
        return std::move(m_findings);
    }

private:
    void report(int line, QString message) { m_findings.append({ line, std::move(message) }); }

    void lintHeader(int number, QStringView line, HeaderField field)
    {
        int &before = m_namedOn[static_cast<int>(field)];
        if (before != 0)
            report(number,
                u"%1 named again (before on line %2); the last wins"_s.arg(headerKey(field))
                    .arg(before));
        before = number;
        QString button;
        if (field == HeaderField::ButtonSmiley && !GetButtonStr(line, button))
            report(number, u"ButtonSmiley without two quotes, ignored by the reader"_s);
    }

    void lintEntry(int number, QStringView line)
    {
        // The reader leaves these out; one finding for all of them is enough.
        if (++m_entries > SmilePack::MaxCount) {
            if (m_firstLeftOut == 0)
                m_firstLeftOut = number;
            return;
        }
        if (hasSmileyStar(line))
            report(number, u"the \"*\" of \"Smiley*\" is dropped by a save"_s);
        SmileItem item;
        const int fields = GetStr(line, item);
        m_items.append(item);
        m_itemLines.append(number);
        if (fields < 4)
            report(number, u"too few quotes: %1 of 4 fields read"_s.arg(fields));
        if (fields == 0)
            return;
        if (item.Path.isEmpty())
            report(number, u"entry names no picture"_s);
        else if (!lookUpPicture(m_packDir, item.Path).found)
            report(number, u"picture not found: "_s + item.Path);
    }

    const QString m_packDir;
    const bool m_is1251;
    QList<LintFinding> m_findings;
    std::array<int, HeaderFieldCount> m_namedOn {}; // line of the last one, by HeaderField
    int m_entries = 0;
    QList<SmileItem> m_items; // as the reader reads them, for the code conflicts
    QList<int> m_itemLines;
    int m_firstLeftOut = 0;
};

} // namespace

QList<LintFinding> lintPack(QByteArrayView bytes, const QString &packDir)
{
    PackEncoding encoding = PackEncoding::Windows1251;
    const QString text = decodePackBytes(bytes, &encoding);

    Linter linter(packDir, encoding == PackEncoding::Windows1251);
    LineSplitter lines(text);
    QStringView line;
    for (int number = 1; lines.next(line); ++number)
        linter.lintLine(number, line);
    return linter.finish();
}
