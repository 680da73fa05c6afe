// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "themeformat.h"

// KDE's and the freedesktop emoticon themes: emoticons.xml in a folder named after the theme.
class KdeFormat final : public ThemeFormat
{
public:
    QLatin1StringView name() const override { return QLatin1StringView("kde"); }
    QLatin1StringView programName() const override { return QLatin1StringView("KDE"); }
    QLatin1StringView indexFile() const override { return QLatin1StringView("emoticons.xml"); }
    bool holds(HeaderField) const override { return false; }
    QByteArray write(const Theme &theme, QList<ThemeWarning> &warnings) const override;
    bool read(QByteArrayView bytes, Theme &theme, QString &error) const override;
};
