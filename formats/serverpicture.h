// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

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
};

using ToPng = std::function<std::optional<QByteArray>(const QString &picture)>;

ServerPicture serverPicture(const ThemeFormat &format, const QString &number, const QString &path,
    const QString &source, const ToPng &toPng, QList<ThemeWarning> &lines);
