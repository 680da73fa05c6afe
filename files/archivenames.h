// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "packerror.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Archives made by other tools may store names in a code page without saying which: zips
// written on Windows keep them in the OEM code page without the UTF-8 flag. A name that is
// not UTF-8 is read in the code page that the archive's content fits best, of these, in this
// order of preference.
inline constexpr const char *NameCodePages[] = { "IBM866", "windows-1251", "IBM437" };

// What an archive's content refers to, for telling the code page of its names.
struct NameFit
{
    // The entries whose bytes are wanted, by their names as stored.
    std::function<bool(QByteArrayView stored)> wants;
    // How many of the names the wanted entries refer to are there. names: every entry's name
    // read in one code page, in the archive's order; contents: the bytes of the wanted
    // entries, by their place in names.
    std::function<qsizetype(const QStringList &names, const QHash<qsizetype, QByteArray> &contents)>
        found;
};

// The code page for the names of archivePath that are not UTF-8: of those that read every
// such name, the one whose names the fit finds most of (the first on a tie). Refused when
// none reads them all, or when two entries would read as one name. The limits are those of
// the unpacking (entries, bytes of one, bytes in all), held by this read of the archive too.
PackError chooseNameCodePage(const QString &archivePath, qint64 maxEntries, qint64 maxEntryBytes,
    qint64 maxTotalBytes, const NameFit &fit, QByteArray &codePage);

bool isUtf8(QByteArrayView bytes);
// A name as stored, read as UTF-8 when it is that and in codePage otherwise; nothing when it
// reads in neither.
std::optional<QString> readStoredName(QByteArrayView stored, const QByteArray &codePage);
// A name as stored, for a message: bytes that are not ASCII as "\xHH".
QString storedNameText(QByteArrayView stored);
