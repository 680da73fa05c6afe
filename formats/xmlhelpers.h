#pragma once

#include <QString>
#include <QXmlStreamReader>

// The reader's own error with its line, or fallback where the document is well-formed but not
// what the format wants.
inline QString xmlError(const QXmlStreamReader &xml, const QString &fallback)
{
    if (xml.hasError() || fallback.isEmpty())
        return QStringLiteral("bad XML at line %1: %2")
            .arg(xml.lineNumber())
            .arg(xml.errorString());
    return fallback;
}

// A theme's index nests a handful of levels; text elements hold none.
inline constexpr int MaxTextDepth = 8;

// The text of the element the reader stands on, its children's text included, as
// readElementText(IncludeChildElements) gives it, but without recursion: an element nested
// deeper than MaxTextDepth raises an error rather than exhausting the stack.
inline QString readNestedText(QXmlStreamReader &xml)
{
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > MaxTextDepth) {
                xml.raiseError(QStringLiteral("nested too deep"));
                return text;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            text += xml.text();
            break;
        default:
            break;
        }
    }
    return text;
}
