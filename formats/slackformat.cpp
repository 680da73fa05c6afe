// SPDX-License-Identifier: GPL-3.0-or-later
#include "slackformat.h"

#include "emojinames.h"
#include "emojipacksyaml.h"
#include "namerules.h"

#include <QDir>
#include <QSet>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

bool isAddress(const QString &src)
{
    return src.startsWith(u"http://"_s, Qt::CaseInsensitive)
        || src.startsWith(u"https://"_s, Qt::CaseInsensitive);
}

} // namespace

QString SlackFormat::indexFileFor(const QString &folderName) const
{
    return folderName + u".yaml"_s;
}

QString SlackFormat::indexFileIn(const QString &folder) const
{
    const QStringList found
        = QDir(folder).entryList({ u"*.yaml"_s, u"*.yml"_s }, QDir::Files, QDir::Name);
    return found.value(0);
}

bool SlackFormat::isIndexFile(const QString &fileName) const
{
    return fileName.endsWith(u".yaml"_s) || fileName.endsWith(u".yml"_s);
}

QByteArray SlackFormat::write(const Theme &theme, QList<ThemeWarning> &) const
{
    EmojipacksPack pack;
    pack.title = theme.name;
    // An alias is a name too: only words that fit, and that no emoji or alias has yet.
    QSet<QString> taken;
    for (const ThemeEntry &entry : theme.entries)
        taken.insert(entry.name);
    QString base = theme.details.baseUrl;
    if (!base.isEmpty() && !base.endsWith(u'/'))
        base += u'/';
    for (const ThemeEntry &entry : theme.entries) {
        EmojipacksEmoji emoji { entry.name, base + entry.file, {} };
        for (const QString &code : entry.codes) {
            const QString word = wordOfCode(code).toLower();
            if (word.isEmpty() || taken.contains(word) || !fitsRule(slackNames(), word))
                continue;
            taken.insert(word);
            emoji.aliases.append(word);
        }
        pack.emojis.append(emoji);
    }
    return writeEmojipacksYaml(pack);
}

bool SlackFormat::read(QByteArrayView bytes, Theme &theme, QString &error) const
{
    EmojipacksPack pack;
    if (!readEmojipacksYaml(bytes, pack, error))
        return false;
    theme.name = pack.title;
    for (const EmojipacksEmoji &emoji : std::as_const(pack.emojis)) {
        if (emoji.name.isEmpty() || emoji.src.isEmpty())
            continue;
        ThemeEntry entry { {}, { codeOfName(emoji.name) }, false, emoji.name, {} };
        for (const QString &alias : emoji.aliases)
            entry.codes.append(codeOfName(alias));
        (isAddress(emoji.src) ? entry.url : entry.file) = emoji.src;
        theme.entries.append(entry);
    }
    if (!pack.otherKeys.isEmpty())
        theme.readNotes.append({ ThemeWarning::Kind::FieldsNotRead, QString(name()),
            { pack.otherKeys.join(u", "_s) } });
    return true;
}
