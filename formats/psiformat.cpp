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
    QDate parsed = QDate::fromString(text, u"dd.MM.yyyy"_s);
    if (!parsed.isValid()) {
        // Packs write two-digit years; they are this century's.
        parsed = QDate::fromString(text, u"dd.MM.yy"_s);
        if (parsed.isValid())
            parsed = parsed.addYears(100);
    }
    if (!parsed.isValid())
        parsed = QDate::fromString(text, Qt::ISODate);
    return parsed.isValid() ? parsed.toString(Qt::ISODate) : QString();
}

QByteArray PsiFormat::write(const Theme &theme, QStringList &warnings) const
{
    QString version = theme.version.trimmed();
    static const QRegularExpression spaces(u"\\s+"_s);
    version.replace(spaces, u"-"_s);
    if (version != theme.version)
        warnings.append(u"psi: the version holds no spaces: \"%1\" written as \"%2\""_s.arg(
            theme.version, version));
    const QString creation = isoDate(theme.date);
    if (creation.isEmpty() && !theme.date.isEmpty())
        warnings.append(u"psi: Date not kept: \"%1\" is not a date"_s.arg(theme.date));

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
    while (xml.readNextStartElement()) {
        if (xml.name() == u"meta") {
            while (xml.readNextStartElement()) {
                const QString key = xml.name().toString();
                const QString value = readNestedText(xml).trimmed();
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
                    entry.codes.append(readNestedText(xml));
                } else if (xml.name() == u"object") {
                    const bool image = xml.attributes().value(u"mime"_s).startsWith(u"image/"_s);
                    const QString file = xml.readElementText().trimmed();
                    if (entry.file.isEmpty() && image)
                        entry.file = file;
                } else {
                    xml.skipCurrentElement();
                }
            }
            if (entry.file.isEmpty())
                ++noPicture;
            else
                theme.entries.append(entry);
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError()) {
        error = xmlError(xml, {});
        return false;
    }
    theme.author = authors.join(u", "_s);
    if (!description.isEmpty() && description != theme.name)
        theme.readNotes.append(u"psi: description not kept: %1"_s.arg(description));
    if (noPicture > 0)
        theme.readNotes.append(u"psi: %1 icons without a picture left out"_s.arg(noPicture));
    return true;
}
