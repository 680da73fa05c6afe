// SPDX-License-Identifier: GPL-3.0-or-later
#include "mattermostformat.h"

#include "jsonindex.h"

#include "emojinames.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// public/model/emoji.go: IsValidEmojiName, ^[a-zA-Z0-9\-\+_]+$ and at most 64 characters;
// names are stored in lower case, and those of the system's own emoji are refused.
bool takesCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
        || c == u'_' || c == u'-' || c == u'+';
}

// The names of Mattermost's own emoji (see the file for its source): names, and "*SUFFIX"
// for every name that ends so.
struct SystemNames
{
    QSet<QString> names;
    QStringList suffixes;
};

const SystemNames &systemNames()
{
    static const SystemNames system = [] {
        static const char text[] =
#include "mattermostsystememoji.inc"
            ;
        SystemNames read;
        for (const QByteArray &line : QByteArray(text).split('\n')) {
            if (line.trimmed().startsWith('#'))
                continue;
            for (const QByteArray &word : line.simplified().split(' ')) {
                if (word.startsWith('*'))
                    read.suffixes.append(QString::fromUtf8(word.mid(1)));
                else if (!word.isEmpty())
                    read.names.insert(QString::fromUtf8(word));
            }
        }
        return read;
    }();
    return system;
}

bool isSystemName(const QString &name)
{
    const SystemNames &system = systemNames();
    return system.names.contains(name)
        || std::any_of(system.suffixes.cbegin(), system.suffixes.cend(),
            [&](const QString &suffix) { return name.endsWith(suffix); });
}

const NameRule &rule()
{
    static const NameRule rule { takesCharacter, 1, 64, true, true, isSystemName };
    return rule;
}

const QByteArray VersionLine = R"({"type":"version","version":1})";
const QString DataFolder = u"data/"_s;

} // namespace

QString MattermostFormat::indexFileIn(const QString &folder) const
{
    // import_functions.go: the first .jsonl at the zip's root.
    const QStringList found = QDir(folder).entryList({ u"*.jsonl"_s }, QDir::Files, QDir::Name);
    return found.value(0);
}

bool MattermostFormat::isIndexFile(const QString &fileName) const
{
    // Named on its own, the bulk file is read whatever it ends in ("mattermost import bulk
    // FILE"); Mattermost's own "export bulk" is usually told export.json.
    return fileName.endsWith(u".jsonl"_s) || fileName.endsWith(u".json"_s);
}

const NameRule *MattermostFormat::nameRule() const
{
    return &rule();
}

QByteArray MattermostFormat::write(const Theme &theme, QList<ThemeWarning> &) const
{
    QByteArray bytes = VersionLine + '\n';
    for (const ThemeEntry &entry : theme.entries) {
        const QJsonObject emoji { { u"name"_s, entry.name },
            { u"image"_s, entry.file.mid(DataFolder.size()) } };
        const QJsonObject line { { u"type"_s, u"emoji"_s }, { u"emoji"_s, emoji } };
        bytes += QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    }
    return bytes;
}

bool MattermostFormat::read(QByteArrayView bytes, Theme &theme, QString &error) const
{
    QList<QByteArray> lines = bytes.toByteArray().split('\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    if (lines.isEmpty() || lines.first().trimmed() != VersionLine) {
        error = u"line 1 is not "_s + QString::fromLatin1(VersionLine);
        return false;
    }
    QStringList refused;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // One line that is no JSON stops the server's whole import.
        QJsonDocument line;
        QString why;
        if (!readJsonIndex(lines.at(i), line, why) || !line.isObject()) {
            error = why.contains(u"too deep"_s) ? u"line %1: %2"_s.arg(i + 1).arg(why)
                                                : u"line %1 is not a JSON object"_s.arg(i + 1);
            return false;
        }
        const QString type = line.object().value(u"type"_s).toString();
        if (type != u"emoji") {
            refused.append(u'"' + type + u'"');
            continue;
        }
        const QJsonObject emoji = line.object().value(u"emoji"_s).toObject();
        const QString emojiName = emoji.value(u"name"_s).toString();
        const QString image = emoji.value(u"image"_s).toString();
        if (!fitsRule(rule(), emojiName) || image.isEmpty()) {
            refused.append(emojiName);
            continue;
        }
        const QString stored = emojiName.toLower();
        // A bulk-import zip holds the pictures below data/; Mattermost's "export bulk" writes
        // them beside the file, named from its folder.
        theme.entries.append(
            { DataFolder + image, { codeOfName(stored) }, false, stored, QString(), image });
    }
    using Kind = ThemeWarning::Kind;
    if (!refused.isEmpty())
        theme.readNotes.append(ThemeWarning::listing(
            Kind::RecordsSkipped, QString(name()), { QString::number(refused.size()) }, refused));
    return true;
}
