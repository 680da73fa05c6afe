#include "formatregistry.h"

#include "adiumformat.h"
#include "instantbirdformat.h"
#include "kdeformat.h"
#include "pidginformat.h"
#include "psiformat.h"

const QList<const ThemeFormat *> &themeFormats()
{
    static const KdeFormat kde;
    static const PidginFormat pidgin;
    static const AdiumFormat adium;
    static const PsiFormat psi;
    static const InstantbirdFormat instantbird;
    static const QList<const ThemeFormat *> all { &kde, &pidgin, &adium, &psi, &instantbird };
    return all;
}

const ThemeFormat *themeFormat(QStringView name)
{
    for (const ThemeFormat *format : themeFormats()) {
        if (format->name() == name)
            return format;
    }
    return nullptr;
}

QString themeFormatNames()
{
    QStringList names;
    for (const ThemeFormat *format : themeFormats())
        names.append(format->name());
    return names.join(QStringLiteral(", "));
}

QStringList themeIndexFiles()
{
    QStringList names;
    for (const ThemeFormat *format : themeFormats())
        names.append(QString(format->indexFile()));
    return names;
}
