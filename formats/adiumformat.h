// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "themeformat.h"

// Adium's emoticon sets: Emoticons.plist in a folder NAME.AdiumEmoticonset.
class AdiumFormat final : public ThemeFormat
{
public:
    static constexpr QLatin1StringView FolderSuffix { ".AdiumEmoticonset" };

    QLatin1StringView name() const override { return QLatin1StringView("adium"); }
    QLatin1StringView programName() const override { return QLatin1StringView("Adium"); }
    QLatin1StringView indexFile() const override { return QLatin1StringView("Emoticons.plist"); }
    QLatin1StringView folderSuffix() const override { return FolderSuffix; }
    bool holds(HeaderField) const override { return false; }
    bool needsOwnFiles() const override { return true; }
    QString nameFromFolder(const QString &folderName) const override;
    bool wantsOtherFolderName(const QString &folderName) const override;
    QByteArray write(const Theme &theme, QList<ThemeWarning> &warnings) const override;
    bool read(QByteArrayView bytes, Theme &theme, QString &error) const override;
};
