// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "themeformat.h"

// A Pleroma or Akkoma emoji pack: pack.json beside the pictures; older packs an emoji.txt,
// or no index at all (every .png and .gif by its base name).
class PleromaFormat final : public ThemeFormat
{
public:
    QLatin1StringView name() const override { return QLatin1StringView("pleroma"); }
    QLatin1StringView programName() const override { return QLatin1StringView("Pleroma"); }
    QLatin1StringView indexFile() const override { return QLatin1StringView("pack.json"); }
    QString indexFileIn(const QString &folder) const override;
    bool isIndexFile(const QString &fileName) const override;
    QString indexPattern() const override;
    bool readsBareFolder() const override { return true; }
    bool archiveAtRoot() const override { return true; }
    bool holds(HeaderField) const override { return false; }
    bool holdsDetail(ThemeDetail detail) const override { return detail != ThemeDetail::Category; }
    const TargetProfile *targetProfile() const override { return ::targetProfile(name()); }
    QByteArray write(const Theme &theme, QList<ThemeWarning> &warnings) const override;
    bool read(QByteArrayView bytes, Theme &theme, QString &error) const override;
    bool readFolder(
        const QString &folder, qint64 maxFiles, Theme &theme, QString &error) const override;
};
