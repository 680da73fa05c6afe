// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

// Whom the About window credits and where its two links lead.
namespace AboutInfo {
inline constexpr QStringView Author = u"Grinwright authors";
inline constexpr QStringView Address = u"grinwright@example.org";
inline constexpr QStringView Site = u"smiles.example.org";

// The desktop opens only real URLs, so both targets get their scheme here.
inline QUrl mailTarget()
{
    using namespace Qt::StringLiterals;
    return QUrl(u"mailto:"_s + Address.toString());
}
inline QUrl siteTarget()
{
    using namespace Qt::StringLiterals;
    return QUrl(u"https://"_s + Site.toString());
}
} // namespace AboutInfo
