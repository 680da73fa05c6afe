// SPDX-License-Identifier: GPL-3.0-or-later
#include "jsonindex.h"

#include "themeformat.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonParseError>

using namespace Qt::StringLiterals;

namespace {

// True when value, at depth (the document's top value is level 1), or a value inside it lies
// deeper than an index may nest; the walk goes no deeper than the limit.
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

bool readJsonIndex(QByteArrayView bytes, QJsonDocument &document, QString &error)
{
    QJsonParseError parseError;
    document = QJsonDocument::fromJson(bytes.toByteArray(), &parseError);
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
    return true;
}
