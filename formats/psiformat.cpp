// SPDX-License-Identifier: GPL-3.0-or-later
#include "psiformat.h"

#include "xmlhelpers.h"

#include <QDate>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

bool PsiFormat::holds(HeaderField field) const
{
    return field != HeaderField::SelectionSize && field != HeaderField::ButtonSmiley;
}

QString PsiFormat::isoDate(const QString &date)
{
    const QString text = date.trimmed();
    // Packs write day and month with one or two digits, the year with two or four
    // ("29.7.2014", "1.1.25"); two-digit years are this century's.
    static const QRegularExpression dotted(u"^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"_s);
    QDate parsed;
    if (const QRegularExpressionMatch match = dotted.match(text); match.hasMatch()) {
        int year = match.captured(3).toInt();
        if (match.capturedLength(3) == 2)
            year += 2000;
        parsed = QDate(year, match.captured(2).toInt(), match.captured(1).toInt());
    } else {
        parsed = QDate::fromString(text, Qt::ISODate);
    }
    return parsed.isValid() ? parsed.toString(Qt::ISODate) : QString();
}

QByteArray PsiFormat::write(const Theme &theme, QList<ThemeWarning> &warnings) const
{
    QString version = theme.version.trimmed();
    static const QRegularExpression spaces(u"\\s+"_s);
    version.replace(spaces, u"-"_s);
    if (version != theme.version)
        warnings.append(
            { ThemeWarning::Kind::VersionSpaces, QString(name()), { theme.version, version } });
    const QString creation = isoDate(theme.date);
    if (creation.isEmpty() && !theme.date.isEmpty())
        warnings.append({ ThemeWarning::Kind::DateNotKept, QString(name()), { theme.date } });

    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(u"icondef"_s);
    xml.writeStartElement(u"meta"_s);
    xml.writeTextElement(u"name"_s, theme.name);
    if (!version.isEmpty())
        xml.writeTextElement(u"version"_s, version);
    xml.writeTextElement(u"description"_s, theme.name);
    if (!theme.author.isEmpty())
        xml.writeTextElement(u"author"_s, theme.author);
    if (!creation.isEmpty())
        xml.writeTextElement(u"creation"_s, creation);
    xml.writeEndElement();

    const QMimeDatabase mimes;
    for (const ThemeEntry &entry : theme.entries) {
        xml.writeStartElement(u"icon"_s);
        for (const QString &code : entry.codes)
            xml.writeTextElement(u"text"_s, code);
        xml.writeStartElement(u"object"_s);
        xml.writeAttribute(
            u"mime"_s, mimes.mimeTypeForFile(entry.file, QMimeDatabase::MatchExtension).name());
        xml.writeCharacters(entry.file);
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

bool PsiFormat::read(QByteArrayView bytes, Theme &theme, QString &error) const
{
    QXmlStreamReader xml(bytes.toByteArray());
    if (!xml.readNextStartElement() || xml.name() != u"icondef") {
        error = xmlError(xml, u"no <icondef>"_s);
        return false;
    }
    QStringList authors;
    QString description;
    int noPicture = 0;
    // The icondef is level 1, meta and icon level 2, what they hold level 3.
    while (xml.readNextStartElement()) {
        if (xml.name() == u"meta") {
            while (xml.readNextStartElement()) {
                const QString key = xml.name().toString();
                const QString value = readNestedText(xml, 3).trimmed();
                if (key == u"name")
                    theme.name = value;
                else if (key == u"version")
                    theme.version = value;
                else if (key == u"author")
                    authors.append(value);
                else if (key == u"description")
                    description = value;
                else if (key == u"creation") {
                    const QDate date = QDate::fromString(value.left(10), Qt::ISODate);
                    theme.date = date.isValid() ? date.toString(u"dd.MM.yy"_s) : value;
                }
            }
        } else if (xml.name() == u"icon") {
            ThemeEntry entry;
            while (xml.readNextStartElement()) {
                if (xml.name() == u"text") {
                    entry.codes.append(readNestedText(xml, 3));
                } else if (xml.name() == u"object") {
                    const bool image = xml.attributes().value(u"mime"_s).startsWith(u"image/"_s);
                    const QString file = xml.readElementText().trimmed();
                    if (entry.file.isEmpty() && image)
                        entry.file = file;
                } else {
                    skipElement(xml, 3);
                }
            }
            if (entry.file.isEmpty())
                ++noPicture;
            else
                theme.entries.append(entry);
        } else {
            skipElement(xml, 2);
        }
    }
    if (xml.hasError()) {
        error = xmlError(xml, {});
        return false;
    }
    theme.author = authors.join(u", "_s);
    if (!description.isEmpty() && description != theme.name)
        theme.readNotes.append({ ThemeWarning::Kind::DescriptionNotKept, QString(name()),
            { u"description"_s, description } });
    if (noPicture > 0)
        theme.readNotes.append({ ThemeWarning::Kind::IconsWithoutPicture, QString(name()),
            { QString::number(noPicture) } });
    return true;
}
