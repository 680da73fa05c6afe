// SPDX-License-Identifier: GPL-3.0-or-later
#include "mattermostformat.h"

#include "jsonindex.h"

#include "emojinames.h"
#include "namerules.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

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
    return fileName.endsWith(u".jsonl"_s);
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
        if (!fitsRule(mattermostNames(), emojiName) || image.isEmpty()) {
            refused.append(emojiName);
            continue;
        }
        const QString stored = emojiName.toLower();
        theme.entries.append(
            { DataFolder + image, { codeOfName(stored) }, false, stored, QString() });
    }
    using Kind = ThemeWarning::Kind;
    if (!refused.isEmpty())
        theme.readNotes.append(ThemeWarning::listing(
            Kind::RecordsSkipped, QString(name()), { QString::number(refused.size()) }, refused));
    return true;
}
