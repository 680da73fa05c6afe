// SPDX-License-Identifier: GPL-3.0-or-later
#include "misskeyformat.h"

#include "jsonindex.h"

#include "emojinames.h"
#include "namerules.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// The database's columns: an alias of at most 128 characters.
constexpr qsizetype MaxAlias = 128;

QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

} // namespace

QByteArray MisskeyFormat::write(const Theme &theme, QList<ThemeWarning> &warnings) const
{
    QJsonArray emojis;
    QStringList tooLong;
    for (const ThemeEntry &entry : theme.entries) {
        // Aliases are the picker's search words: every other code of the entry.
        QStringList aliases;
        for (const QString &code : entry.codes) {
            if (code == codeOfName(entry.name))
                continue;
            if (code.size() > MaxAlias)
                tooLong.append(code);
            else
                aliases.append(code);
        }
        const QJsonObject emoji { { u"name"_s, entry.name },
            { u"category"_s, textOrNull(theme.details.category) },
            { u"aliases"_s, QJsonArray::fromStringList(aliases) },
            { u"license"_s, textOrNull(theme.details.license) }, { u"isSensitive"_s, false },
            { u"localOnly"_s, false } };
        emojis.append(QJsonObject {
            { u"fileName"_s, entry.file }, { u"downloaded"_s, true }, { u"emoji"_s, emoji } });
    }
    if (!tooLong.isEmpty()) {
        warnings.append(ThemeWarning::listing(ThemeWarning::Kind::DescriptionNotKept,
            QString(name()), { u"aliases over %1 characters"_s.arg(MaxAlias) }, tooLong));
    }
    const QJsonObject meta { { u"metaVersion"_s, 2 }, { u"emojis"_s, emojis } };
    return QJsonDocument(meta).toJson(QJsonDocument::Indented);
}

bool MisskeyFormat::read(QByteArrayView bytes, Theme &theme, QString &error) const
{
    QJsonDocument document;
    if (!readJsonIndex(bytes, document, error))
        return false;
    const QJsonValue emojis = document.object().value(u"emojis"_s);
    if (!emojis.isArray()) {
        error = u"no \"emojis\" array"_s;
        return false;
    }
    static const QRegularExpression fileName(u"^[a-zA-Z0-9_]+(\\.[a-zA-Z0-9]+)*$"_s);
    QHash<QString, qsizetype> byName; // the same name again replaces the earlier emoji
    QStringList skipped;
    QSet<QString> notRead;
    for (const QJsonValue &value : emojis.toArray()) {
        const QJsonObject record = value.toObject();
        const QJsonObject emoji = record.value(u"emoji"_s).toObject();
        const QString file = record.value(u"fileName"_s).toString();
        const QString emojiName = emoji.value(u"name"_s).toString();
        if (record.value(u"downloaded"_s) != QJsonValue(true) || !fileName.match(file).hasMatch()
            || !fitsRule(misskeyNames(), emojiName)) {
            skipped.append(file.isEmpty() ? emojiName : file);
            continue;
        }
        for (const QString &key : { u"aliases"_s, u"category"_s, u"license"_s }) {
            const QJsonValue field = emoji.value(key);
            if ((field.isString() && !field.toString().isEmpty())
                || (field.isArray() && !field.toArray().isEmpty()))
                notRead.insert(key);
        }
        for (const QString &key : { u"isSensitive"_s, u"localOnly"_s }) {
            if (emoji.value(key).toBool())
                notRead.insert(key);
        }
        const ThemeEntry entry { file, { codeOfName(emojiName) }, false, emojiName, QString() };
        if (const auto known = byName.constFind(emojiName); known != byName.cend()) {
            theme.entries[*known] = entry;
        } else {
            byName.insert(emojiName, theme.entries.size());
            theme.entries.append(entry);
        }
    }
    using Kind = ThemeWarning::Kind;
    if (!skipped.isEmpty())
        theme.readNotes.append(ThemeWarning::listing(
            Kind::RecordsSkipped, QString(name()), { QString::number(skipped.size()) }, skipped));
    if (!notRead.isEmpty()) {
        QStringList fields = notRead.values();
        fields.sort();
        theme.readNotes.append({ Kind::FieldsNotRead, QString(name()), { fields.join(u", "_s) } });
    }
    return true;
}
