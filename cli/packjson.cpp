// SPDX-License-Identifier: GPL-3.0-or-later
#include "packjson.h"

#include "readsback.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr std::array<HeaderField, HeaderFieldCount> headerFields = allHeaderFields();

const QString pathKey = u"Path"_s;
const QString valueKey = u"Value"_s;
const QString smilesKey = u"Smiles"_s;
const QString pasteSmileKey = u"PasteSmile"_s;
const QString hiddenKey = u"Hidden"_s;

// Takes the string at json[key] into target; an absent key leaves target empty.
QString takeString(
    const QJsonObject &json, const QString &key, const QString &where, QString &target)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined())
        return {};
    if (!value.isString())
        return u"%1 %2: a string expected"_s.arg(where, key);
    target = value.toString();
    if (target.contains(u'\r') || target.contains(u'\n'))
        return u"%1 %2 holds a line break, which a pack cannot hold"_s.arg(where, key);
    return {};
}

// A value the writer would write but the reader would read as something else (a quote that
// shifts the fields, a comma dropped from a Value) is refused, naming the field.
template<typename Field>
QString readBackError(const QString &where, const QString &key, Field field, const QString &value)
{
    const ReadBackFault fault = readBackFault(field, value);
    if (fault == ReadBackFault::None)
        return {};
    return u"%1 %2 %3, so it would not read back as given"_s.arg(where, key, describe(fault));
}

QString unknownKey(const QJsonObject &json, const QStringList &known, const QString &where)
{
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!known.contains(it.key()))
            return (where.isEmpty() ? QString() : where + u": "_s)
                + u"unknown key \"%1\""_s.arg(it.key());
    }
    return {};
}

QString headerFromJson(const QJsonObject &json, SmilePack &pack)
{
    QStringList keys;
    for (HeaderField field : headerFields)
        keys.append(headerKey(field));
    if (QString error = unknownKey(json, keys, u"header"_s); !error.isEmpty())
        return error;
    for (HeaderField field : headerFields) {
        QString error = takeString(json, headerKey(field), u"header"_s, pack.header(field));
        if (error.isEmpty())
            error
                = readBackError(u"header"_s, QString(headerKey(field)), field, pack.header(field));
        if (!error.isEmpty())
            return error;
    }
    return {};
}

QString itemFromJson(const QJsonObject &json, const QString &where, SmileItem &item)
{
    const QStringList keys = { pathKey, valueKey, smilesKey, pasteSmileKey, hiddenKey };
    if (QString error = unknownKey(json, keys, where); !error.isEmpty())
        return error;
    // A Value left out is the new entry's, as the editor's Add gives it.
    item.Value = u"0"_s;
    if (const QJsonValue hidden = json.value(hiddenKey); !hidden.isUndefined()) {
        if (!hidden.isBool())
            return u"%1 %2: true or false expected"_s.arg(where, hiddenKey);
        item.Hidden = hidden.toBool();
    }
    const std::array<std::pair<const QString *, EntryField>, 4> fields = { {
        { &pathKey, EntryField::Path },
        { &valueKey, EntryField::Value },
        { &smilesKey, EntryField::Smiles },
        { &pasteSmileKey, EntryField::PasteSmile },
    } };
    for (auto [key, field] : fields) {
        QString error = takeString(json, *key, where, item.field(field));
        if (error.isEmpty())
            error = readBackError(where, *key, field, item.field(field));
        if (!error.isEmpty())
            return error;
    }
    return {};
}

QString entriesFromJson(const QJsonArray &entries, SmilePack &pack)
{
    if (entries.size() > SmilePack::MaxCount)
        return u"%1 entries: a pack holds at most %2"_s.arg(entries.size())
            .arg(SmilePack::MaxCount);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString where = u"entry %1"_s.arg(i + 1);
        if (!entries.at(i).isObject())
            return where + u": an object expected"_s;
        pack.AppendItem();
        if (QString error = itemFromJson(entries.at(i).toObject(), where, pack.Items.last());
            !error.isEmpty())
            return error;
    }
    return {};
}

} // namespace

namespace {

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A string as a JSON value, quoted and escaped.
QByteArray quoted(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return array.sliced(1, array.size() - 2);
}

} // namespace

bool writeJson(const SmilePack &pack, const LoadResult &loaded,
    const std::function<bool(QByteArrayView)> &write)
{
    // Lines are gathered into pieces of this size: one write per line would cost more than
    // the JSON.
    constexpr qsizetype PieceSize = 64 * 1024;
    QByteArray piece;
    const auto put = [&](QByteArrayView bytes) {
        piece += bytes;
        if (piece.size() < PieceSize)
            return true;
        const bool written = write(piece);
        piece.clear();
        return written;
    };
    const auto list = [&](qsizetype count, const auto &element) {
        for (qsizetype i = 0; i < count; ++i) {
            if (!put("        ") || !put(element(i)) || !put(i + 1 < count ? ",\n" : "\n"))
                return false;
        }
        return true;
    };

    QJsonObject header;
    for (HeaderField field : headerFields) {
        if (pack.namesHeader(field))
            header.insert(headerKey(field), pack.header(field));
    }
    const bool written = put("{\n    \"encoding\": ") && put(quoted(encodingName(pack.encoding)))
        && put(",\n    \"entries\": [\n")
        && list(pack.Items.size(),
            [&](qsizetype i) {
                const SmileItem &item = pack.Items.at(i);
                return compact({
                    { pathKey, item.Path },
                    { valueKey, item.Value },
                    { smilesKey, item.Smiles },
                    { pasteSmileKey, item.PasteSmile },
                    { hiddenKey, item.Hidden },
                });
            })
        && put("    ],\n    \"header\": ") && put(compact(header)) && put(",\n    \"leftOut\": ")
        && put(QByteArray::number(loaded.leftOut)) && put(",\n    \"rows\": [\n")
        && list(loaded.rows.size(), [&](qsizetype i) { return quoted(loaded.rows.at(i).label()); })
        && put("    ]\n}\n");
    return written && (piece.isEmpty() || write(piece));
}

QString fromJson(const QJsonObject &json, SmilePack &pack)
{
    const QStringList keys = { u"encoding"_s, u"header"_s, u"entries"_s, u"rows"_s, u"leftOut"_s };
    if (QString error = unknownKey(json, keys, QString()); !error.isEmpty())
        return error;

    SmilePack read;
    if (const QJsonValue encoding = json.value(u"encoding"_s); !encoding.isUndefined()) {
        const auto known
            = encoding.isString() ? encodingFromName(encoding.toString()) : std::nullopt;
        if (!known)
            return u"encoding: one of windows-1251, utf-8, utf-8-bom, utf-16le-bom, "
                   "utf-16be-bom expected"_s;
        read.encoding = *known;
    }
    if (const QJsonValue header = json.value(u"header"_s); !header.isUndefined()) {
        if (!header.isObject())
            return u"header: an object expected"_s;
        if (QString error = headerFromJson(header.toObject(), read); !error.isEmpty())
            return error;
    }
    if (const QJsonValue entries = json.value(u"entries"_s); !entries.isUndefined()) {
        if (!entries.isArray())
            return u"entries: an array expected"_s;
        if (QString error = entriesFromJson(entries.toArray(), read); !error.isEmpty())
            return error;
    }

    for (HeaderField field : headerFields)
        pack.header(field) = read.header(field);
    pack.Items = std::move(read.Items);
    pack.Count = read.Count;
    pack.encoding = read.encoding;
    return {};
}
