#include "instantbirdformat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

using namespace Qt::StringLiterals;

namespace {

// True when value, at depth (the document's top value is level 1), or a value inside it lies
// deeper than an index may nest. Qt's parser stops only at 1,024 levels; the walk goes no
// deeper than the limit.
bool nestsTooDeep(const QJsonValue &value, int depth)
{
    if (depth > MaxIndexDepth)
        return true;
    if (value.isArray()) {
        for (const QJsonValue &inner : value.toArray())
            if (nestsTooDeep(inner, depth + 1))
                return true;
    } else if (value.isObject()) {
        for (const QJsonValue &inner : value.toObject())
            if (nestsTooDeep(inner, depth + 1))
                return true;
    }
    return false;
}

} // namespace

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
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &parseError);
    const QString tooDeep = u"bad JSON: nested too deep: more than %1 levels"_s.arg(MaxIndexDepth);
    if (parseError.error == QJsonParseError::DeepNesting) {
        error = tooDeep;
        return false;
    }
    if (parseError.error != QJsonParseError::NoError) {
        error = u"bad JSON at offset %1: %2"_s.arg(parseError.offset).arg(parseError.errorString());
        return false;
    }
    const QJsonValue top
        = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    if (nestsTooDeep(top, 1)) {
        error = tooDeep;
        return false;
    }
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
