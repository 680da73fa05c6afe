// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "themeformat.h"

// A Slack emoji pack in the emojipacks form: NAME.yaml (title, emojis of name, src, aliases)
// beside the pictures, src the file or the address it will be served at.
class SlackFormat final : public ThemeFormat
{
public:
    QLatin1StringView name() const override { return QLatin1StringView("slack"); }
    QLatin1StringView programName() const override { return QLatin1StringView("Slack"); }
    QLatin1StringView indexFile() const override { return {}; }
    QString indexFileFor(const QString &folderName) const override;
    QString indexFileIn(const QString &folder) const override;
    bool isIndexFile(const QString &fileName) const override;
    QString indexPattern() const override { return QStringLiteral("*.yaml *.yml"); }
    bool archiveAtRoot() const override { return true; }
    bool holds(HeaderField field) const override { return field == HeaderField::Name; }
    bool holdsDetail(ThemeDetail detail) const override { return detail == ThemeDetail::BaseUrl; }
    const TargetProfile *targetProfile() const override { return ::targetProfile(name()); }
    QByteArray write(const Theme &theme, QList<ThemeWarning> &warnings) const override;
    bool read(QByteArrayView bytes, Theme &theme, QString &error) const override;
};
