// SPDX-License-Identifier: GPL-3.0-or-later
#include "pidginformat.h"

#include <QHash>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

// Pidgin 2.x reads a line in 255-byte pieces and keeps 63 bytes of a word.
constexpr qsizetype MaxLineBytes = 250;
constexpr qsizetype MaxWordBytes = 63;

QString escapeWord(const QString &word, bool startsLine)
{
    QString out;
    out.reserve(word.size() + 4);
    // At the line start these would make a comment, a section or a hidden line.
    if (startsLine && (word.startsWith(u'#') || word.startsWith(u'[') || word.startsWith(u'!')))
        out += u'\\';
    for (const QChar c : word) {
        if (c == u'\\' || c == u' ' || c == u'\t')
            out += u'\\';
        out += c;
    }
    return out;
}

// A header value is one line without markup: Pidgin refuses the theme otherwise.
QString plainValue(const QString &value, bool &changed)
{
    QString out;
    for (const QChar c : value) {
        if (c == u'<' || c == u'>') {
            changed = true;
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            changed = true;
            out += u' ';
            continue;
        }
        out += c;
    }
    return out.trimmed();
}

QStringList splitWords(QStringView line)
{
    QStringList words;
    QString word;
    bool inWord = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'\\' && i + 1 < line.size()) {
            word += line[++i];
            inWord = true;
        } else if (c == u' ' || c == u'\t') {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

// Description as the writer makes it: "Name Version (Date)", each part present or not.
QString description(const Theme &theme, const QString &name)
{
    QString text = name;
    if (!theme.version.isEmpty())
        text += u' ' + theme.version;
    if (!theme.date.isEmpty())
        text += u" ("_s + theme.date + u')';
    return text;
}

// The version and date back out of a description the writer made; false for any other text.
bool parseDescription(QString text, const QString &name, Theme &theme)
{
    if (!text.startsWith(name))
        return false;
    text = text.mid(name.size());
    QString date;
    if (text.endsWith(u')')) {
        const qsizetype open = text.lastIndexOf(u" ("_s);
        if (open < 0)
            return false;
        date = text.mid(open + 2, text.size() - open - 3);
        text.truncate(open);
    }
    // The version follows the name after one space and may hold spaces itself ("1.0 beta").
    if (!text.isEmpty() && (!text.startsWith(u' ') || text.size() == 1))
        return false;
    theme.version = text.mid(1);
    theme.date = date;
    return true;
}

} // namespace

QByteArray PidginFormat::write(const Theme &theme, QList<ThemeWarning> &warnings) const
{
    bool markup = false;
    QString name = plainValue(theme.name, markup);
    const QString author = plainValue(theme.author, markup);
    Theme plain = theme;
    plain.version = plainValue(theme.version, markup);
    plain.date = plainValue(theme.date, markup);
    if (markup)
        warnings.append({ ThemeWarning::Kind::HeaderMarkup, QString(PidginFormat::name()), {} });
    // Pidgin refuses a theme without a name; an author the pack does not have is left out.
    if (name.isEmpty())
        name = u"Untitled"_s;

    QString text;
    text += u"Name="_s + name + u'\n';
    text += u"Description="_s + description(plain, name) + u'\n';
    if (!theme.icon.isEmpty())
        text += u"Icon="_s + theme.icon + u'\n';
    if (!author.isEmpty())
        text += u"Author="_s + author + u'\n';
    text += u"\n[default]\n"_s;

    QStringList longWords;
    for (const ThemeEntry &entry : theme.entries) {
        const QString start = (entry.hidden ? u"! "_s : QString()) + escapeWord(entry.file, true);
        if (entry.file.toUtf8().size() > MaxWordBytes)
            longWords.append(entry.file);
        QString line = start;
        qsizetype lineBytes = line.toUtf8().size();
        bool hasCode = false;
        for (const QString &code : entry.codes) {
            const QString word = escapeWord(code, false);
            const qsizetype wordBytes = word.toUtf8().size();
            if (code.toUtf8().size() > MaxWordBytes)
                longWords.append(code);
            // Further codes of the same picture go on a line of their own.
            if (hasCode && lineBytes + 1 + wordBytes > MaxLineBytes) {
                text += line + u'\n';
                line = start;
                lineBytes = line.toUtf8().size();
            }
            line += u' ' + word;
            lineBytes += 1 + wordBytes;
            hasCode = true;
        }
        text += line + u'\n';
    }
    if (!longWords.isEmpty())
        warnings.append({ ThemeWarning::Kind::LongWords, QString(PidginFormat::name()),
            { QString::number(MaxWordBytes), longWords.join(u' ') } });
    return text.toUtf8();
}

bool PidginFormat::read(QByteArrayView bytes, Theme &theme, QString &error) const
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        error = u"the theme file is not UTF-8"_s;
        return false;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    QString descriptionText;
    QString section;
    bool sawDefault = false;
    QStringList otherSections;
    QList<ThemeEntry> &entries = theme.entries;
    QHash<QPair<QString, bool>, qsizetype> entryOf;
    bool sawHeader = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            section = line.mid(1, close < 0 ? -1 : close - 1).toString();
            if (section.compare(u"default", Qt::CaseInsensitive) == 0)
                sawDefault = true;
            else if (!otherSections.contains(section))
                otherSections.append(section);
            continue;
        }
        if (section.isNull()) {
            const qsizetype equals = line.indexOf(u'=');
            if (equals <= 0)
                continue;
            const QStringView key = line.left(equals);
            const QString value = line.mid(equals + 1).trimmed().toString();
            sawHeader = true;
            if (key.compare(u"Name", Qt::CaseInsensitive) == 0)
                theme.name = value;
            else if (key.compare(u"Author", Qt::CaseInsensitive) == 0)
                theme.author = value;
            else if (key.compare(u"Description", Qt::CaseInsensitive) == 0)
                descriptionText = value;
            else if (key.compare(u"Icon", Qt::CaseInsensitive) == 0)
                theme.icon = value;
            continue;
        }
        if (section.compare(u"default", Qt::CaseInsensitive) != 0)
            continue;
        const bool hidden = line.startsWith(u"! ");
        const QStringList words = splitWords(hidden ? line.mid(2) : line);
        if (words.isEmpty())
            continue;
        const QString &file = words.first();
        // Further lines of the same picture add codes to it.
        const auto key = qMakePair(file, hidden);
        auto known = entryOf.constFind(key);
        if (known == entryOf.constEnd()) {
            known = entryOf.insert(key, entries.size());
            entries.append({ file, {}, hidden, {}, {} });
        }
        entries[*known].codes += words.mid(1);
    }
    if (!sawDefault) {
        error = sawHeader || !otherSections.isEmpty() ? u"the theme has no [default] section"_s
                                                      : u"not a Pidgin theme file"_s;
        return false;
    }
    if (!otherSections.isEmpty())
        theme.readNotes.append({ ThemeWarning::Kind::SectionsNotRead, QString(PidginFormat::name()),
            { u'[' + otherSections.join(u"], ["_s) + u']' } });
    if (!descriptionText.isEmpty() && descriptionText != theme.name
        && !parseDescription(descriptionText, theme.name, theme))
        theme.readNotes.append({ ThemeWarning::Kind::DescriptionNotKept,
            QString(PidginFormat::name()), { u"Description"_s, descriptionText } });
    return true;
}
