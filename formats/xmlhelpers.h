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
