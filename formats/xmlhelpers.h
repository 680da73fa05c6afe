// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "themeformat.h"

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

// Raises the one depth error of every reader when an element at depth (the root is 1) lies
// deeper than an index may nest; true when it did.
inline bool nestsTooDeep(QXmlStreamReader &xml, int depth)
{
    if (depth <= MaxIndexDepth)
        return false;
    xml.raiseError(QStringLiteral("nested too deep: more than %1 levels").arg(MaxIndexDepth));
    return true;
}

// Walks over the element the reader stands on, at depth, to its end element, without
// recursion; collects its text, its children's included, into text when asked.
// skipCurrentElement() and readElementText(IncludeChildElements) would do the same with no
// bound on the depth.
inline void walkElement(QXmlStreamReader &xml, int depth, QString *text)
{
    if (nestsTooDeep(xml, depth))
        return;
    int below = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (nestsTooDeep(xml, depth + ++below))
                return;
            break;
        case QXmlStreamReader::EndElement:
            if (below-- == 0)
                return;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (text)
                *text += xml.text();
            break;
        default:
            break;
        }
    }
}

// The text of the element the reader stands on, at depth, its children's text included.
inline QString readNestedText(QXmlStreamReader &xml, int depth)
{
    QString text;
    walkElement(xml, depth, &text);
    return text;
}

// Passes over the element the reader stands on, at depth.
inline void skipElement(QXmlStreamReader &xml, int depth)
{
    walkElement(xml, depth, nullptr);
}
