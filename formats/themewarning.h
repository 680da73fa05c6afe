// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One loss an export or an import reports: a stable kind and its values, so that each program
// says it in its own words: the command-line tool in English, the editor in its interface's.
struct ThemeWarning
{
    enum class Kind {
        NoPicture, // count
        PicturesMissing, // count, names
        NoCode, // count, names
        ControlCharacters, // count
        NoHiddenFlag, // count
        ValueNotKept, // count
        SelectionSizeNotKept,
        HeaderNotKept, // the header keys, listed
        FolderName, // the chat program, the folder suffix it wants
        HeaderMarkup,
        LongWords, // the byte limit, the words
        VersionSpaces, // the version, as written
        DateNotKept, // the date
        EmptyCodes, // count
        SectionsNotRead, // the sections, listed
        DescriptionNotKept, // the format's name of the field, the description
        IconsWithoutPicture, // count
        CodesWithSpace, // the codes, listed
        NotPictures, // count, names
        FromOutside, // count, where the pictures came from
        FolderTaken, // the theme's folder name, the one used instead
        PastCap, // count, the cap
        Renamed, // the entry's number, its first code, the name it was given
        TypeRefused, // the entry's number, its picture, the types the server takes
        BytesOverCap, // the entry's number, its picture, the cap in bytes
        PixelsOverCap, // the entry's number, its picture, the cap in pixels ("128x128")
        DetailsNotKept, // the details given, listed
        FieldsNotRead, // what the index held, listed
        NotFetched, // count, the addresses
        RecordsSkipped, // count, why: what the server would not load either
        Fitted, // the entry's number, the size written ("128x128"), its bytes
        NotFitted, // the entry's number, its picture, why (the reader's line)
    };
    static constexpr int KindCount = int(Kind::NotFitted) + 1;

    Kind kind;
    QString format; // the format's short name ("pidgin"), which leads the line
    QStringList values;
    int more = 0; // names past those the last value lists

    // A warning whose last value lists names: the first few named, the rest counted in more.
    static ThemeWarning listing(
        Kind kind, QStringView format, QStringList values, const QStringList &names);
};

// The pattern of a kind in English, "%1".. standing for its values.
QString englishPattern(ThemeWarning::Kind kind);
// pattern with %1.. replaced by values in one pass, so that a value holding "%2" stays as it is.
QString fillPattern(const QString &pattern, const QStringList &values);
// "format: text", the text from pattern, and after a space morePattern ("%1" the count) when
// some names were not listed.
QString warningLine(
    const ThemeWarning &warning, const QString &pattern, const QString &morePattern);
// The lines as the command-line tool prints them.
QStringList englishLines(const QList<ThemeWarning> &warnings);
