// SPDX-License-Identifier: GPL-3.0-or-later
#include "themewarning.h"

using namespace Qt::StringLiterals;

QString englishPattern(ThemeWarning::Kind kind)
{
    using Kind = ThemeWarning::Kind;
    switch (kind) {
    case Kind::NoPicture:
        return u"%1 entries without a picture left out"_s;
    case Kind::PicturesMissing:
        return u"%1 entries left out, their pictures are missing: %2"_s;
    case Kind::NoCode:
        return u"%1 entries without a code left out: %2"_s;
    case Kind::ControlCharacters:
        return u"codes holding control characters left out: %1"_s;
    case Kind::NoHiddenFlag:
        return u"no hidden flag: %1 hidden entries exported as ordinary emoticons"_s;
    case Kind::ValueNotKept:
        return u"Value not kept (%1 entries hold one other than 0)"_s;
    case Kind::SelectionSizeNotKept:
        return u"SelectionSize not kept"_s;
    case Kind::HeaderNotKept:
        return u"header fields not kept: %1"_s;
    case Kind::FolderName:
        return u"%1 loads a set only from a folder named NAME%2"_s;
    case Kind::HeaderMarkup:
        return u"header values hold no markup or line breaks: \"<\", \">\" and line breaks left out"_s;
    case Kind::LongWords:
        return u"Pidgin cuts words past %1 bytes: %2"_s;
    case Kind::VersionSpaces:
        return u"the version holds no spaces: \"%1\" written as \"%2\""_s;
    case Kind::DateNotKept:
        return u"Date not kept: \"%1\" is not a date"_s;
    case Kind::EmptyCodes:
        return u"%1 empty codes left out"_s;
    case Kind::SectionsNotRead:
        return u"only [default] read; not read: %1"_s;
    case Kind::DescriptionNotKept:
        return u"%1 not kept: %2"_s;
    case Kind::IconsWithoutPicture:
        return u"%1 icons without a picture left out"_s;
    case Kind::CodesWithSpace:
        return u"codes holding a space or a quote left out: %1"_s;
    case Kind::NotPictures:
        return u"%1 entries left out, their files are not pictures: %2"_s;
    case Kind::FromOutside:
        return u"%1 pictures from outside the pack's folder exported: %2"_s;
    case Kind::FolderTaken:
        return u"%1 exists already: the pictures went into %2"_s;
    case Kind::PastCap:
        return u"%1 entries past %2 left out"_s;
    case Kind::Renamed:
        return u"Smile № %1: \"%2\" exported as \"%3\""_s;
    case Kind::TypeRefused:
        return u"Smile № %1 (%2) left out: the server takes %3 pictures only"_s;
    case Kind::BytesOverCap:
        return u"Smile № %1 (%2) left out: larger than the %3 bytes the server takes"_s;
    case Kind::PixelsOverCap:
        return u"Smile № %1 (%2) left out: larger than the %3 pixels the server takes"_s;
    case Kind::DetailsNotKept:
        return u"the format holds none of: %1"_s;
    case Kind::FieldsNotRead:
        return u"a pack holds none of: %1"_s;
    case Kind::NotFetched:
        return u"%1 pictures named by an address, not fetched: %2"_s;
    case Kind::RecordsSkipped:
        return u"%1 records the server would not load either left out: %2"_s;
    case Kind::Fitted:
        return u"Smile № %1: fitted to %2, %3 bytes"_s;
    case Kind::NotFitted:
        break;
    }
    return u"Smile № %1 (%2) left out: %3"_s;
}

QString fillPattern(const QString &pattern, const QStringList &values)
{
    QString text;
    text.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == u'%' && i + 1 < pattern.size() && pattern.at(i + 1).isDigit()) {
            const int n = pattern.at(i + 1).digitValue();
            if (n >= 1 && n <= values.size()) {
                text += values.at(n - 1);
                ++i;
                continue;
            }
        }
        text += pattern.at(i);
    }
    return text;
}

ThemeWarning ThemeWarning::listing(
    Kind kind, QStringView format, QStringList values, const QStringList &names)
{
    constexpr qsizetype Shown = 5;
    values.append(names.mid(0, Shown).join(u", "_s));
    return { kind, format.toString(), std::move(values), int(qMax(0, names.size() - Shown)) };
}

QString warningLine(const ThemeWarning &warning, const QString &pattern, const QString &morePattern)
{
    QString line = warning.format + u": "_s + fillPattern(pattern, warning.values);
    if (warning.more > 0)
        line += u' ' + fillPattern(morePattern, { QString::number(warning.more) });
    return line;
}

QStringList englishLines(const QList<ThemeWarning> &warnings)
{
    QStringList lines;
    lines.reserve(warnings.size());
    for (const ThemeWarning &warning : warnings)
        lines.append(warningLine(warning, englishPattern(warning.kind), u"and %1 more"_s));
    return lines;
}
