// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "themeformat.h"

// Psi's icon sets (icondef.xml), also packed as a .jisp zip.
class PsiFormat final : public ThemeFormat
{
public:
    QLatin1StringView name() const override { return QLatin1StringView("psi"); }
    QLatin1StringView programName() const override { return QLatin1StringView("Psi"); }
    QLatin1StringView indexFile() const override { return QLatin1StringView("icondef.xml"); }
    QLatin1StringView archiveExtension() const override { return QLatin1StringView("jisp"); }
    bool holds(HeaderField field) const override;
    QByteArray write(const Theme &theme, QList<ThemeWarning> &warnings) const override;
    bool read(QByteArrayView bytes, Theme &theme, QString &error) const override;

    // The pack's date (day and month of one or two digits and a year of two or four, dotted;
    // or ISO) as an ISO date; empty when it is none.
    static QString isoDate(const QString &date);
};
