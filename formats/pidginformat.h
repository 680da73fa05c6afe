// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "themeformat.h"

// Pidgin's (libpurple's) smiley themes: a text file "theme" beside the pictures.
class PidginFormat final : public ThemeFormat
{
public:
    QLatin1StringView name() const override { return QLatin1StringView("pidgin"); }
    QLatin1StringView programName() const override { return QLatin1StringView("Pidgin"); }
    QLatin1StringView indexFile() const override { return QLatin1StringView("theme"); }
    ArchiveKind archiveKind() const override { return ArchiveKind::TarGz; }
    QLatin1StringView archiveExtension() const override { return QLatin1StringView("tar.gz"); }
    bool holdsHidden() const override { return true; }
    bool holds(HeaderField field) const override { return field != HeaderField::SelectionSize; }
    QByteArray write(const Theme &theme, QList<ThemeWarning> &warnings) const override;
    bool read(QByteArrayView bytes, Theme &theme, QString &error) const override;
};
