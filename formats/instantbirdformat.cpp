// SPDX-License-Identifier: GPL-3.0-or-later
#include "instantbirdformat.h"

#include "jsonindex.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

using namespace Qt::StringLiterals;

QByteArray InstantbirdFormat::write(const Theme &theme, QList<ThemeWarning> &) const
{
    QJsonArray smileys;
    for (const ThemeEntry &entry : theme.entries) {
        QJsonObject smiley { { u"filename"_s, entry.file },
            { u"textCodes"_s, QJsonArray::fromStringList(entry.codes) } };
        if (entry.hidden)
            smiley.insert(u"hidden"_s, true);
        smileys.append(smiley);
    }
    return QJsonDocument(QJsonObject { { u"smileys"_s, smileys } }).toJson(QJsonDocument::Indented);
}

bool InstantbirdFormat::read(QByteArrayView bytes, Theme &theme, QString &error) const
{
    QJsonDocument document;
    if (!readJsonIndex(bytes, document, error))
        return false;
    const QJsonValue smileys = document.object().value(u"smileys"_s);
    if (!smileys.isArray()) {
        error = u"no \"smileys\" array"_s;
        return false;
    }
    int empty = 0;
    for (const QJsonValue &value : smileys.toArray()) {
        const QJsonObject smiley = value.toObject();
        ThemeEntry entry;
        entry.file = smiley.value(u"filename"_s).toString();
        entry.hidden = smiley.value(u"hidden"_s).toBool(false);
        for (const QJsonValue &code : smiley.value(u"textCodes"_s).toArray()) {
            if (!code.isString())
                continue;
            // Instantbird itself refuses an empty code; leave it out rather than the theme.
            if (code.toString().isEmpty())
                ++empty;
            else
                entry.codes.append(code.toString());
        }
        if (entry.file.isEmpty())
            continue;
        theme.entries.append(entry);
    }
    if (empty > 0)
        theme.readNotes.append(
            { ThemeWarning::Kind::EmptyCodes, QString(name()), { QString::number(empty) } });
    return true;
}
