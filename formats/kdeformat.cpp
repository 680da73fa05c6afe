// SPDX-License-Identifier: GPL-3.0-or-later
#include "kdeformat.h"

#include "xmlhelpers.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

QByteArray KdeFormat::write(const Theme &theme, QList<ThemeWarning> &) const
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(u"messaging-emoticon-map"_s);
    xml.writeAttribute(u"version"_s, u"0.1"_s);
    for (const ThemeEntry &entry : theme.entries) {
        xml.writeStartElement(u"emoticon"_s);
        xml.writeAttribute(u"file"_s, entry.file);
        for (const QString &code : entry.codes)
            xml.writeTextElement(u"string"_s, code);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

bool KdeFormat::read(QByteArrayView bytes, Theme &theme, QString &error) const
{
    QXmlStreamReader xml(bytes.toByteArray());
    if (!xml.readNextStartElement() || xml.name() != u"messaging-emoticon-map") {
        error = xmlError(xml, u"no <messaging-emoticon-map>"_s);
        return false;
    }
    // The map is level 1, an emoticon level 2, its strings level 3.
    while (xml.readNextStartElement()) {
        if (xml.name() != u"emoticon") {
            skipElement(xml, 2);
            continue;
        }
        ThemeEntry entry;
        entry.file = xml.attributes().value(u"file"_s).toString();
        while (xml.readNextStartElement()) {
            if (xml.name() == u"string")
                entry.codes.append(readNestedText(xml, 3));
            else
                skipElement(xml, 3);
        }
        theme.entries.append(entry);
    }
    if (xml.hasError()) {
        error = xmlError(xml, {});
        return false;
    }
    return true;
}
