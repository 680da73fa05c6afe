#include "langfile.h"

using namespace Qt::StringLiterals;

QString langFilePath(const QString &executableDir)
{
    // A root folder already ends in the separator.
    const QString separator = executableDir.endsWith(u'/') ? QString() : u"/"_s;
    return executableDir + separator + u"Lang.ini"_s;
}
