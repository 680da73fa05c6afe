// SPDX-License-Identifier: GPL-3.0-or-later
#include "adiumformat.h"

#include "xmlhelpers.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace {

// A property-list value; dictionaries keep their keys' order, which is the set's order.
struct PlistValue
{
    QString kind; // the element name: dict, array, string, integer, true, false, ...
    QString text;
    QList<std::pair<QString, PlistValue>> dict;
    QList<PlistValue> array;

    const PlistValue *value(QStringView key) const
    {
        for (const auto &[k, v] : dict) {
            if (k == key)
                return &v;
        }
        return nullptr;
    }
};

// Reads the value whose start element the reader stands on, at depth (the plist is level 1).
PlistValue readValue(QXmlStreamReader &xml, int depth)
{
    PlistValue value;
    value.kind = xml.name().toString();
    if (nestsTooDeep(xml, depth))
        return value;
    if (value.kind == u"dict") {
        QString key;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"key")
                key = xml.readElementText();
            else
                value.dict.append({ key, readValue(xml, depth + 1) });
        }
    } else if (value.kind == u"array") {
        while (xml.readNextStartElement())
            value.array.append(readValue(xml, depth + 1));
    } else {
        value.text = readNestedText(xml, depth);
    }
    return value;
}

} // namespace

QString AdiumFormat::nameFromFolder(const QString &folderName) const
{
    if (folderName.endsWith(FolderSuffix, Qt::CaseInsensitive))
        return folderName.chopped(FolderSuffix.size());
    return folderName;
}

bool AdiumFormat::wantsOtherFolderName(const QString &folderName) const
{
    return !folderName.endsWith(FolderSuffix);
}

QByteArray AdiumFormat::write(const Theme &theme, QList<ThemeWarning> &) const
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(u"<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                 "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"_s);
    xml.writeStartElement(u"plist"_s);
    xml.writeAttribute(u"version"_s, u"1.0"_s);
    xml.writeStartElement(u"dict"_s);
    xml.writeTextElement(u"key"_s, u"AdiumSetVersion"_s);
    xml.writeTextElement(u"integer"_s, u"1"_s);
    xml.writeTextElement(u"key"_s, u"Emoticons"_s);
    xml.writeStartElement(u"dict"_s);
    QSet<QString> names;
    QHash<QString, int> nextNumber; // by base name: many pictures may share one
    for (const ThemeEntry &entry : theme.entries) {
        // Adium wants a name unique within the set; the picture's own name is the natural one.
        const QString base = QFileInfo(entry.file).completeBaseName();
        QString name = base;
        if (names.contains(name)) {
            int &n = nextNumber[base];
            n = qMax(n, 2);
            do
                name = base + u' ' + QString::number(n++);
            while (names.contains(name));
        }
        names.insert(name);

        xml.writeTextElement(u"key"_s, entry.file);
        xml.writeStartElement(u"dict"_s);
        xml.writeTextElement(u"key"_s, u"Equivalents"_s);
        xml.writeStartElement(u"array"_s);
        for (const QString &code : entry.codes)
            xml.writeTextElement(u"string"_s, code);
        xml.writeEndElement();
        xml.writeTextElement(u"key"_s, u"Name"_s);
        xml.writeTextElement(u"string"_s, name);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

bool AdiumFormat::read(QByteArrayView bytes, Theme &theme, QString &error) const
{
    QXmlStreamReader xml(bytes.toByteArray());
    if (!xml.readNextStartElement() || xml.name() != u"plist" || !xml.readNextStartElement()
        || xml.name() != u"dict") {
        error = xmlError(xml, u"not a property list"_s);
        return false;
    }
    const PlistValue root = readValue(xml, 2);
    if (xml.hasError()) {
        error = xmlError(xml, {});
        return false;
    }
    const PlistValue *emoticons = root.value(u"Emoticons");
    if (!emoticons || emoticons->kind != u"dict") {
        error = u"no Emoticons dictionary"_s;
        return false;
    }
    for (const auto &[file, item] : emoticons->dict) {
        ThemeEntry entry;
        entry.file = file;
        if (const PlistValue *codes = item.value(u"Equivalents")) {
            for (const PlistValue &code : codes->array) {
                if (code.kind == u"string")
                    entry.codes.append(code.text);
            }
        }
        theme.entries.append(entry);
    }
    return true;
}
