// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "themeformat.h"

// Misskey's custom emoji import: a zip with meta.json (metaVersion 2) at its root beside the
// pictures.
class MisskeyFormat final : public ThemeFormat
{
public:
    QLatin1StringView name() const override { return QLatin1StringView("misskey"); }
    QLatin1StringView programName() const override { return QLatin1StringView("Misskey"); }
    QLatin1StringView indexFile() const override { return QLatin1StringView("meta.json"); }
    bool archiveAtRoot() const override { return true; }
    bool holds(HeaderField) const override { return false; }
    bool holdsDetail(ThemeDetail detail) const override
    {
        return detail == ThemeDetail::License || detail == ThemeDetail::Category;
    }
    const TargetProfile *targetProfile() const override { return ::targetProfile(name()); }
    QByteArray write(const Theme &theme, QList<ThemeWarning> &warnings) const override;
    bool read(QByteArrayView bytes, Theme &theme, QString &error) const override;
};
