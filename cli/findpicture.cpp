#include "findpicture.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// The entry of dir named like name in other letter case; sorted, so the choice is stable.
QString otherCase(const QString &dir, const QString &name)
{
    const QStringList names = QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &candidate : names) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return {};
}

} // namespace

QString findPicture(const QString &packDir, const QString &path)
{
    QString native = path;
    native.replace(u'\\', u'/');
    if (native.isEmpty())
        return {};

    QString current = native.startsWith(u'/') ? QStringLiteral("/")
        : packDir.isEmpty()                   ? QStringLiteral(".")
                                              : packDir;
    const QStringList parts = native.split(u'/', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == u".")
            continue;
        if (part == u"..") {
            current = QDir::cleanPath(current + QStringLiteral("/.."));
            continue;
        }
        const QString exact = current + u'/' + part;
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        const QString found = otherCase(current, part);
        if (found.isEmpty())
            return {};
        current += u'/' + found;
    }
    return QFileInfo(current).isFile() ? QDir::cleanPath(current) : QString();
}
