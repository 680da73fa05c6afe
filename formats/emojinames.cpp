// SPDX-License-Identifier: GPL-3.0-or-later
#include "emojinames.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A picture is stored as NAME.EXT: a name of no limit of its own still fits a file name.
constexpr int FileNameBytes = 200;

// Russian, Ukrainian and Belarusian letters in the Latin letters their speakers type for them.
// c itself when it is none of them.
QString transliterated(QChar c)
{
    // Built once, on the first call, and only read afterwards.
    static const QHash<QChar, QString> table = [] {
        const char *const pairs[][2] = { { "а", "a" }, { "б", "b" }, { "в", "v" }, { "г", "g" },
            { "д", "d" }, { "е", "e" }, { "ё", "yo" }, { "ж", "zh" }, { "з", "z" }, { "и", "i" },
            { "й", "y" }, { "к", "k" }, { "л", "l" }, { "м", "m" }, { "н", "n" }, { "о", "o" },
            { "п", "p" }, { "р", "r" }, { "с", "s" }, { "т", "t" }, { "у", "u" }, { "ф", "f" },
            { "х", "kh" }, { "ц", "ts" }, { "ч", "ch" }, { "ш", "sh" }, { "щ", "shch" },
            { "ъ", "" }, { "ы", "y" }, { "ь", "" }, { "э", "e" }, { "ю", "yu" }, { "я", "ya" },
            { "і", "i" }, { "ї", "yi" }, { "є", "ye" }, { "ґ", "g" }, { "ў", "u" } };
        QHash<QChar, QString> letters;
        for (const auto &[cyrillic, latin] : pairs) {
            const QChar lower = QString::fromUtf8(cyrillic).at(0);
            const QString text = QString::fromLatin1(latin);
            letters.insert(lower, text);
            QString upper = text;
            // Only the first Latin letter is raised, so "Щ" gives "Shch". The hard and soft signs
            // map to empty text, which has no first letter to raise and drops them from the name.
            if (!upper.isEmpty())
                upper[0] = upper[0].toUpper();
            letters.insert(lower.toUpper(), upper);
        }
        return letters;
    }();
    const auto found = table.constFind(c);
    return found != table.cend() ? *found : QString(c);
}

// Counts without encoding: ASCII takes 1 byte, "я" 2 and "€" 3. Each half of a surrogate pair
// counts 2, which makes the 4 bytes of a whole pair.
int utf8Bytes(QStringView text)
{
    int bytes = 0;
    for (const QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : c.isSurrogate() ? 2 : c.unicode() < 0x800 ? 2 : 3;
    return bytes;
}

int byteLimit(const NameRule &rule)
{
    return rule.maxBytes > 0 ? rule.maxBytes : FileNameBytes;
}

// text cut to bytes, never inside a surrogate pair.
QString cutTo(QString text, int bytes)
{
    // Chopping the low half of a pair leaves its high half at the end, so that goes too.
    while (!text.isEmpty() && utf8Bytes(text) > bytes) {
        text.chop(1);
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

} // namespace

bool fitsRule(const NameRule &rule, QStringView name)
{
    // The minimum counts UTF-16 units, the maximum UTF-8 bytes. rule.takes is called unchecked
    // below, so a rule must set it.
    if (name.size() < rule.minLength || utf8Bytes(name) > byteLimit(rule))
        return false;
    if (rule.reserved && rule.reserved(name.toString().toLower()))
        return false;
    return std::all_of(name.begin(), name.end(), [&](QChar c) { return rule.takes(c); });
}

// One letter may become several or none, so the length is settled only after the whole text is
// converted. With a rule that folds case and takes a-z and digits, "Кот 1" becomes "kot_1".
// Reserved names are not looked at here; EmojiNamer::unique handles them.
QString madeToFit(const NameRule &rule, QStringView text)
{
    QString name;
    for (const QChar c : text) {
        for (const QChar l : transliterated(c)) {
            // Folded before the test, so a rule that takes only lower-case letters accepts
            // capitals too.
            const QChar folded = rule.lowerCase ? l.toLower() : l;
            name += rule.takes(folded) ? folded : u'_';
        }
    }
    // Nothing but stand-ins says nothing of the picture.
    if (std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c == u'_'; }))
        return {};
    name = cutTo(name, byteLimit(rule));
    while (name.size() < rule.minLength)
        name += u'_';
    return name;
}

QString wordOfCode(const QString &code)
{
    // Shorter than 3 leaves no word between the colons. ":a:" gives "a", while ":a:b:" gives
    // nothing because of its inner colon.
    if (code.size() < 3 || !code.startsWith(u':') || !code.endsWith(u':'))
        return {};
    const QString word = code.mid(1, code.size() - 2);
    return word.contains(u':') ? QString() : word;
}

// Keeps a reference to the rule, which must outlive the namer.
EmojiNamer::EmojiNamer(const NameRule &rule)
    : m_rule(rule)
{ }

// Counting reserved names as taken makes unique() number them, so a file name that fits but is
// reserved gets "_2" instead of being refused.
bool EmojiNamer::isTaken(const QString &name) const
{
    return m_taken.contains(key(name)) || (m_rule.reserved && m_rule.reserved(name.toLower()));
}

QString EmojiNamer::key(const QString &name) const
{
    return m_rule.caseBlind ? name.toLower() : name;
}

QString EmojiNamer::nameFor(const QStringList &codes, const QString &fileBaseName)
{
    for (const QString &code : codes) {
        QString word = wordOfCode(code);
        if (m_rule.lowerCase)
            word = word.toLower();
        if (!word.isEmpty() && fitsRule(m_rule, word))
            return unique(word);
    }
    QString name = madeToFit(m_rule, fileBaseName);
    if (name.isEmpty())
        name = madeToFit(m_rule, u"emoji");
    return unique(name);
}

QString EmojiNamer::unique(const QString &wanted)
{
    const QString wantedKey = key(wanted);
    QString name = wanted;
    // The reference stays valid through the loop, since nothing in it inserts into m_next.
    if (isTaken(wanted)) {
        // Counting on from the last number given, so that many alike are named in one pass.
        int &n = m_next[wantedKey];
        n = qMax(n, 2);
        do {
            const QString suffix = u'_' + QString::number(n++);
            // The cut makes room for the suffix: at a limit of 32 bytes, a 32-letter ASCII name
            // keeps 30 letters before "_2". The shortened name may itself be taken, so each
            // candidate is tested.
            name = cutTo(wanted, byteLimit(m_rule) - int(suffix.size())) + suffix;
        } while (isTaken(name));
    }
    // Stored by key, so with a case-blind rule "Cat" also blocks "cat".
    m_taken.insert(key(name));
    return name;
}
