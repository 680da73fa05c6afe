// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "themewarning.h"

// One emoticon of a theme: its picture, relative to the theme folder with "/", and its codes,
// the picker's first.
struct ThemeEntry
{
    QString file;
    QStringList codes;
    bool hidden = false;
    // A server's emoji: its one name (the codes after the first are its aliases).
    QString name;
    // Where a server's pack says the picture is served; nothing is fetched from it.
    QString url;
    // Where else the picture is looked for when file holds none: the same index may be read
    // from two layouts that place its pictures apart.
    QString otherFile = {};
};

// What a server's pack says of itself beyond the pack's header; never held by a pack.
struct ThemeDetails
{
    QString license;
    QString homepage;
    QString category;
    QString description;
    QString baseUrl; // where the pictures will be served, for a pack that names them by URL
};

// A theme as the formats hold it, between a pack and a format's index file. Header texts are
// the pack's own (Date as the pack writes it); a format that lacks one leaves it empty.
struct Theme
{
    QString name;
    QString author;
    QString version;
    QString date;
    QString icon; // the file of the picture that stands for the theme
    QList<ThemeEntry> entries;
    ThemeDetails details;
    // Notes about what the index held that a pack cannot, found while reading.
    QList<ThemeWarning> readNotes;
};
