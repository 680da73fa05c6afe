// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "themeformat.h"

// Instantbird's emoticon themes: theme.js, strict JSON.
class InstantbirdFormat final : public ThemeFormat
{
public:
    QLatin1StringView name() const override { return QLatin1StringView("instantbird"); }
    QLatin1StringView programName() const override { return QLatin1StringView("Instantbird"); }
    QLatin1StringView indexFile() const override { return QLatin1StringView("theme.js"); }
    bool holdsHidden() const override { return true; }
    bool holds(HeaderField) const override { return false; }
    QByteArray write(const Theme &theme, QList<ThemeWarning> &warnings) const override;
    bool read(QByteArrayView bytes, Theme &theme, QString &error) const override;
};
