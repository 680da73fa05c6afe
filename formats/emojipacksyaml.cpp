// SPDX-License-Identifier: GPL-3.0-or-later
#include "emojipacksyaml.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Reads and writes a small subset of YAML that describes an emoji pack: a title and a list of
// emoji with their name, src and aliases. For reading, splitLines drops comments and blank lines
// and notes each indent; Reader then walks the remaining lines once, taking the nesting from the
// indents. Its methods share one cursor and leave it on the first line they did not use, where the
// caller goes on. A form outside the subset ends the reading with an error that names the line,
// while unknown keys are noted and skipped.
struct Line
{
    int number = 0;
    int indent = 0;
    QString text; // without the indent and a comment
};

// Cuts a comment: "#" at the start or after a space, outside quotes.
QString withoutComment(const QString &text)
{
    // The quote now open, or null outside quotes.
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            // An escaped quote does not close the text, so the character after the backslash is
            // stepped over.
            if (c == u'\\' && quote == u'"')
                ++i;
            else if (c == quote)
                quote = QChar();
        } else if ((c == u'"' || c == u'\'') && (i == 0 || u" [,:"_s.contains(text.at(i - 1)))) {
            // A quote opens only where a value can start, so the apostrophe in "don't # x" opens
            // nothing and the comment is still cut.
            quote = c;
        } else if (c == u'#' && (i == 0 || text.at(i - 1) == u' ')) {
            // Without a space before it "#" is part of the text: "a#b" stays whole.
            return text.left(i).trimmed();
        }
    }
    return text.trimmed();
}

bool splitLines(QByteArrayView bytes, QList<Line> &lines, QString &error)
{
    const QString text = QString::fromUtf8(bytes);
    int number = 0;
    for (const QStringView raw : QStringView(text).split(u'\n')) {
        // Counted before any line is dropped, so errors name the line as it stands in the file.
        ++number;
        QString line = raw.toString();
        if (line.endsWith(u'\r'))
            line.chop(1);
        int indent = 0;
        while (indent < line.size() && line.at(indent) == u' ')
            ++indent;
        // Indents are compared as counts of spaces, and a tab has no fixed width to count.
        if (indent < line.size() && line.at(indent) == u'\t') {
            error = u"line %1: a tab in the indent"_s.arg(number);
            return false;
        }
        const QString content = withoutComment(line.mid(indent));
        // Document markers count only at the left edge and are dropped like blank lines, so Reader
        // sees no line with empty text.
        if (content.isEmpty() || (indent == 0 && (content == u"---" || content == u"...")))
            continue;
        lines.append({ number, indent, content });
    }
    return true;
}

// Decodes text from its opening quote at index 0 and sets end just past the closing one; the
// caller judges what follows. An unclosed text or an escape not handled here gives nullopt and
// leaves end alone.
std::optional<QString> doubleQuoted(const QString &text, qsizetype &end)
{
    QString value;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"') {
            end = i + 1;
            return value;
        }
        if (c != u'\\') {
            value += c;
            continue;
        }
        if (++i >= text.size())
            return std::nullopt;
        const QChar e = text.at(i);
        static const QString plain = u"\"\\/ "_s;
        if (plain.contains(e))
            value += e;
        else if (e == u'n')
            value += u'\n';
        else if (e == u't')
            value += u'\t';
        else if (e == u'r')
            value += u'\r';
        else if (e == u'0')
            value += QChar(0);
        else if (e == u'u' && i + 4 < text.size()) {
            bool ok = false;
            const ushort code = text.mid(i + 1, 4).toUShort(&ok, 16);
            if (!ok)
                return std::nullopt;
            value += QChar(code);
            // Skips the four digits; the loop's own step then leaves the last of them.
            i += 4;
        } else
            return std::nullopt;
    }
    return std::nullopt;
}

// Works as doubleQuoted does, but a backslash is plain text and the only escape is a doubled
// quote: 'it''s' gives it's, with end at 7.
std::optional<QString> singleQuoted(const QString &text, qsizetype &end)
{
    QString value;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text.at(i) != u'\'') {
            value += text.at(i);
        } else if (i + 1 < text.size() && text.at(i + 1) == u'\'') {
            value += u'\'';
            ++i;
        } else {
            end = i + 1;
            return value;
        }
    }
    return std::nullopt;
}

// A whole scalar: quoted, or plain (nothing that would make it other YAML).
std::optional<QString> scalar(const QString &text)
{
    if (text.startsWith(u'"') || text.startsWith(u'\'')) {
        qsizetype end = 0;
        const std::optional<QString> value
            = text.startsWith(u'"') ? doubleQuoted(text, end) : singleQuoted(text, end);
        // Anything but spaces after the closing quote means that the quoted part was not the whole
        // scalar.
        if (!value || !text.mid(end).trimmed().isEmpty())
            return std::nullopt;
        return value;
    }
    // As first characters these begin other YAML forms, such as anchors, tags, block texts and
    // flow collections; further in they are plain text.
    static const QString refused = u"&*!|>{}[]@`%"_s;
    if (!text.isEmpty() && refused.contains(text.at(0)))
        return std::nullopt;
    // These would read as a nested list item or a mapping.
    if (text.startsWith(u"- "_s) || text == u"-" || text.contains(u": "_s) || text.endsWith(u':'))
        return std::nullopt;
    // Empty text passes as an empty string, so a key with no value is accepted where a scalar is
    // wanted.
    return text;
}

// "[a, 'b', "c"]"
std::optional<QStringList> flowList(const QString &text)
{
    if (!text.startsWith(u'[') || !text.endsWith(u']'))
        return std::nullopt;
    const QString inner = text.mid(1, text.size() - 2).trimmed();
    QStringList items;
    // "[]" is a valid empty list, unlike nullopt, which means no list at all.
    if (inner.isEmpty())
        return items;
    QString item;
    QChar quote;
    // Runs one step past the end, where a made-up comma closes the last item.
    for (qsizetype i = 0; i <= inner.size(); ++i) {
        const QChar c = i < inner.size() ? inner.at(i) : QChar(u',');
        if (!quote.isNull()) {
            // Quotes and escapes are kept as written, since scalar() decodes the item later.
            // Commas in here don't split: [a, "b, c"] has two items.
            item += c;
            if (c == u'\\' && quote == u'"' && i + 1 < inner.size())
                item += inner.at(++i);
            else if (c == quote)
                quote = QChar();
        } else if (c == u',') {
            const std::optional<QString> value = scalar(item.trimmed());
            if (!value || value->contains(u'['))
                return std::nullopt;
            items.append(*value);
            item.clear();
        } else {
            // Only a quote that begins the item opens quoted text; one inside a plain word is an
            // ordinary character.
            if ((c == u'"' || c == u'\'') && item.trimmed().isEmpty())
                quote = c;
            item += c;
        }
    }
    return items;
}

// "key: value" or "key:", the key plain.
bool keyValue(const QString &text, QString &key, QString &value)
{
    // The first colon followed by a space divides, so "src: a:b" gives the value "a:b". A colon at
    // the very end marks a key whose value is empty or stands on the lines below.
    qsizetype colon = text.indexOf(u": "_s);
    if (colon < 0 && text.endsWith(u':'))
        colon = text.size() - 1;
    // Refuses both no colon (-1) and no key before it (0).
    if (colon <= 0)
        return false;
    key = text.left(colon).trimmed();
    value = text.mid(colon + 1).trimmed();
    // A quoted key decodes to something other than itself, so this comparison refuses it along
    // with keys that are no scalar.
    return !key.isEmpty() && scalar(key) == key;
}

class Reader
{
public:
    // Both arguments are kept by reference and must outlive the reader. The cursor is never reset,
    // so one reader serves one read().
    Reader(const QList<Line> &lines, EmojipacksPack &pack)
        : m_lines(lines)
        , m_pack(pack)
    { }

    bool read(QString &error)
    {
        while (m_at < m_lines.size()) {
            const Line &line = m_lines.at(m_at);
            QString key, value;
            if (line.indent != 0 || !keyValue(line.text, key, value))
                return fail(line, u"not a key of the file"_s, error);
            // Moved on before the value is handled, because readEmojis and skipBelow start from
            // the line under the key.
            ++m_at;
            if (key == u"emojis") {
                if (value == u"[]")
                    continue;
                if (!value.isEmpty())
                    return fail(line, u"emojis is not a list"_s, error);
                if (!readEmojis(error))
                    return false;
            } else if (key == u"title" && !value.isEmpty()) {
                const std::optional<QString> title = scalar(value);
                if (!title)
                    return fail(line, u"not a plain or quoted text"_s, error);
                m_pack.title = *title;
            } else {
                // An empty title lands here too. Lines indented below the key belong to it and are
                // passed over unread.
                m_pack.otherKeys.append(key);
                skipBelow(0);
            }
        }
        return true;
    }

private:
    static bool fail(const Line &line, const QString &why, QString &error)
    {
        error = u"line %1: %2"_s.arg(line.number).arg(why);
        return false;
    }

    void skipBelow(int indent)
    {
        while (m_at < m_lines.size() && m_lines.at(m_at).indent > indent)
            ++m_at;
    }

    static bool isItem(const Line &line)
    {
        return line.text == u"-" || line.text.startsWith(u"- "_s);
    }

    // The list's items stand at one indent, each "- key: value" with its keys below it.
    bool readEmojis(QString &error)
    {
        // "emojis:" with no item under it is an empty list; read() then judges whatever line comes
        // next.
        if (m_at >= m_lines.size() || !isItem(m_lines.at(m_at)))
            return true;
        const int itemIndent = m_lines.at(m_at).indent;
        while (m_at < m_lines.size() && m_lines.at(m_at).indent == itemIndent
            && isItem(m_lines.at(m_at))) {
            if (!readEmoji(itemIndent, error))
                return false;
        }
        // The loop stops at the first line that is no item at this indent. At indent 0 it may be
        // the next key of the file; indented, it belongs to nothing.
        if (m_at < m_lines.size() && m_lines.at(m_at).indent > 0)
            return fail(m_lines.at(m_at), u"not in the form of an emoji's keys"_s, error);
        return true;
    }

    bool readEmoji(int itemIndent, QString &error)
    {
        const Line first = m_lines.at(m_at++);
        const QString rest = first.text.mid(1).trimmed();
        EmojipacksEmoji emoji;
        int keyIndent = 0;
        if (!rest.isEmpty()) {
            // The first key shares the dash's line, so its column is computed: in "  - name: x"
            // the dash is at 2 and the key 2 further on, giving 4. The keys below must stand at
            // that same column.
            keyIndent = itemIndent + int(first.text.indexOf(rest));
            if (!readKey({ first.number, keyIndent, rest }, emoji, error))
                return false;
        } else if (m_at < m_lines.size() && m_lines.at(m_at).indent > itemIndent) {
            keyIndent = m_lines.at(m_at).indent; // "-" alone, its keys below it
        }
        while (m_at < m_lines.size() && m_lines.at(m_at).indent > itemIndent) {
            const Line &line = m_lines.at(m_at);
            if (line.indent != keyIndent)
                return fail(line, u"not at the indent of the emoji's keys"_s, error);
            ++m_at;
            if (!readKey(line, emoji, error))
                return false;
        }
        // No key is required, so an emoji may lack a name or src; checking that is left to the
        // caller.
        m_pack.emojis.append(emoji);
        return true;
    }

    // Expects the cursor to be past line already, since aliases and unknown keys go on to consume
    // the lines below it.
    bool readKey(const Line &line, EmojipacksEmoji &emoji, QString &error)
    {
        QString key, value;
        if (!keyValue(line.text, key, value))
            return fail(line, u"not a key of an emoji"_s, error);
        if (key == u"aliases")
            return readAliases(line, value, emoji.aliases, error);
        if (key != u"name" && key != u"src") {
            // The same unknown key tends to recur in every emoji, so it is noted once.
            if (!m_pack.otherKeys.contains(key))
                m_pack.otherKeys.append(key);
            skipBelow(line.indent);
            return true;
        }
        const std::optional<QString> text = scalar(value);
        if (!text)
            return fail(line, u"not a plain or quoted text"_s, error);
        (key == u"name" ? emoji.name : emoji.src) = *text;
        return true;
    }

    bool readAliases(const Line &line, const QString &value, QStringList &aliases, QString &error)
    {
        if (!value.isEmpty()) {
            const std::optional<QStringList> list = flowList(value);
            if (!list)
                return fail(line, u"aliases is not a list"_s, error);
            aliases = *list;
            return true;
        }
        // A block list, at the key's indent or below it.
        while (m_at < m_lines.size() && m_lines.at(m_at).indent >= line.indent
            && isItem(m_lines.at(m_at))) {
            // Items may stand at the key's own indent. With keys at 4 and emoji dashes at 2, the
            // next emoji's dash is left of the key and ends this list.
            const Line &item = m_lines.at(m_at);
            const std::optional<QString> alias = scalar(item.text.mid(1).trimmed());
            if (!alias || alias->isEmpty())
                return fail(item, u"an alias is not a plain or quoted text"_s, error);
            aliases.append(*alias);
            ++m_at;
        }
        return true;
    }

    const QList<Line> &m_lines;
    EmojipacksPack &m_pack;
    // Index of the next line to use; it only moves forward.
    qsizetype m_at = 0;
};

// Decides which names are written without quotes. Names like "100" or "+1", which YAML would take
// for numbers, fail it, as do capitals and non-Latin letters.
bool isPlainName(const QString &text)
{
    if (text.isEmpty() || text.at(0).isDigit() || text.at(0) == u'-')
        return false;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
    });
}

QByteArray quoted(const QString &text)
{
    QString out = u"\""_s;
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\' + QString(c);
        else if (c == u'\n')
            out += u"\\n"_s;
        else if (c == u'\t')
            out += u"\\t"_s;
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += u"\\u%1"_s.arg(int(c.unicode()), 4, 16, QChar(u'0'));
        else
            out += c;
    }
    return (out + u'"').toUtf8();
}

QByteArray nameText(const QString &name)
{
    return isPlainName(name) ? name.toUtf8() : quoted(name);
}

} // namespace

// On failure pack may already hold the title and the emoji read before the faulty line.
bool readEmojipacksYaml(QByteArrayView bytes, EmojipacksPack &pack, QString &error)
{
    QList<Line> lines;
    if (!splitLines(bytes, lines, error))
        return false;
    return Reader(lines, pack).read(error);
}

// Unknown keys noted in otherKeys are not written back. With no emoji the output ends in
// "emojis:", which the reader takes as an empty list.
QByteArray writeEmojipacksYaml(const EmojipacksPack &pack)
{
    QByteArray bytes = "title: " + quoted(pack.title) + "\nemojis:\n";
    for (const EmojipacksEmoji &emoji : pack.emojis) {
        bytes += "  - name: " + nameText(emoji.name) + '\n';
        bytes += "    src: " + quoted(emoji.src) + '\n';
        // Leaves out the key altogether instead of writing an empty list.
        if (emoji.aliases.isEmpty())
            continue;
        bytes += "    aliases:\n";
        for (const QString &alias : emoji.aliases)
            bytes += "      - " + nameText(alias) + '\n';
    }
    return bytes;
}
