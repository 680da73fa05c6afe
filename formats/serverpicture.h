// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "picturefitter.h"
#include "targetprofile.h"
#include "themewarning.h"

class ThemeFormat;

// The bytes a server's picture is written as, or nothing when the server would refuse it: a
// type it does not take and that cannot be converted without loss, or past its caps. Each
// refusal is one line naming the entry (its number and picture) and the limit.
struct ServerPicture
{
    bool taken = false;
    QLatin1StringView type; // as the file's extension: "png", "gif", ...
    QByteArray converted; // set: these bytes, not the file's
    QString file; // set: this file's bytes, not the source's
};

using ToPng = std::function<std::optional<QByteArray>(const QString &picture)>;

// fitted, when given, is the picture made to fit the server (one line says so), checked
// against the same caps as a file.
ServerPicture serverPicture(const ThemeFormat &format, const QString &number, const QString &path,
    const QString &source, const ToPng &toPng, const FittedFile *fitted,
    QList<ThemeWarning> &lines);

// What a picture is fitted to for the format: its server's profile, each cap the format holds
// for one of its types taken for all of them, so that whichever type the fitting ends in
// is taken.
TargetProfile fitLimitsOf(const ThemeFormat &format);
