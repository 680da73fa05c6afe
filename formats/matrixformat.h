// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "themeformat.h"

// A Matrix image pack (MSC2545) as clients import one from an archive: a zip of pictures, each
// named by its shortcode, no index (the pack itself lives in a room's state).
class MatrixFormat final : public ThemeFormat
{
public:
    QLatin1StringView name() const override { return QLatin1StringView("matrix"); }
    QLatin1StringView programName() const override { return QLatin1StringView("Matrix"); }
    QLatin1StringView indexFile() const override { return {}; }
    bool archiveAtRoot() const override { return true; }
    bool holds(HeaderField) const override { return false; }
    const TargetProfile *targetProfile() const override { return ::targetProfile(name()); }
    QByteArray write(const Theme &theme, QList<ThemeWarning> &warnings) const override;
    bool read(QByteArrayView bytes, Theme &theme, QString &error) const override;
    bool readFolder(
        const QString &folder, qint64 maxFiles, Theme &theme, QString &error) const override;
};
