// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "themeformat.h"

// Mattermost's bulk import: a .jsonl at the zip's root (the version line, then one emoji line
// each) and the pictures in data/emoji/.
class MattermostFormat final : public ThemeFormat
{
public:
    QLatin1StringView name() const override { return QLatin1StringView("mattermost"); }
    QLatin1StringView programName() const override { return QLatin1StringView("Mattermost"); }
    QLatin1StringView indexFile() const override { return QLatin1StringView("import.jsonl"); }
    QString indexFileIn(const QString &folder) const override;
    bool isIndexFile(const QString &fileName) const override;
    QString indexPattern() const override { return QStringLiteral("*.jsonl"); }
    bool archiveAtRoot() const override { return true; }
    bool holds(HeaderField) const override { return false; }
    const TargetProfile *targetProfile() const override { return ::targetProfile(name()); }
    QLatin1StringView pictureFolder() const override { return QLatin1StringView("data/emoji"); }
    QByteArray write(const Theme &theme, QList<ThemeWarning> &warnings) const override;
    bool read(QByteArrayView bytes, Theme &theme, QString &error) const override;
};
