// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "themeformat.h"

// Mastodon's custom emoji as "tootctl emoji import" takes them: a gzip tar of SHORTCODE.png
// and SHORTCODE.gif at its root, no index; hidden entries go into a second archive that is
// imported with --unlisted.
class MastodonFormat final : public ThemeFormat
{
public:
    QLatin1StringView name() const override { return QLatin1StringView("mastodon"); }
    QLatin1StringView programName() const override { return QLatin1StringView("Mastodon"); }
    QLatin1StringView indexFile() const override { return {}; }
    ArchiveKind archiveKind() const override { return ArchiveKind::TarGz; }
    QLatin1StringView archiveExtension() const override { return QLatin1StringView("tar.gz"); }
    bool archiveAtRoot() const override { return true; }
    QLatin1StringView hiddenSetSuffix() const override { return QLatin1StringView("-unlisted"); }
    bool holds(HeaderField) const override { return false; }
    const TargetProfile *targetProfile() const override { return ::targetProfile(name()); }
    QByteArray write(const Theme &theme, QList<ThemeWarning> &warnings) const override;
    bool read(QByteArrayView bytes, Theme &theme, QString &error) const override;
    bool readFolder(
        const QString &folder, qint64 maxFiles, Theme &theme, QString &error) const override;
};
