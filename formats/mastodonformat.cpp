// SPDX-License-Identifier: GPL-3.0-or-later
#include "mastodonformat.h"

#include "emojinames.h"
#include "folderfiles.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// app/models/custom_emoji.rb: SHORTCODE_RE_FRAGMENT '[a-zA-Z0-9_]{2,}'; newer versions also
// cap it at 128 characters. Shortcodes are looked up ignoring letter case.
bool takesCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
        || c == u'_';
}

const NameRule Rule { takesCharacter, 2, 128, false, true, nullptr };

} // namespace

const NameRule *MastodonFormat::nameRule() const
{
    return &Rule;
}

QList<QLatin1StringView> MastodonFormat::pictureTypes() const
{
    // lib/mastodon/cli/emoji.rb takes entries ending in ".png" or ".gif" only.
    return { "png"_L1, "gif"_L1 };
}

qint64 MastodonFormat::maxPictureBytes() const
{
    // custom_emoji.rb: LIMIT = 256.kilobytes, validated as less_than.
    return 256 * 1024 - 1;
}

qint64 MastodonFormat::maxPicturePixels(QLatin1StringView type) const
{
    // Past these the image processing raises, and the raise stops the whole import.
    return type == "gif"_L1 ? qint64(3840) * 2160 : qint64(33177600);
}

QByteArray MastodonFormat::write(const Theme &, QList<ThemeWarning> &) const
{
    return {};
}

bool MastodonFormat::read(QByteArrayView, Theme &, QString &error) const
{
    error = u"Mastodon's emoji have no index file"_s;
    return false;
}

bool MastodonFormat::readFolder(
    const QString &folder, qint64 maxFiles, Theme &theme, QString &error) const
{
    // As tootctl reads a tar: folders ignored, "._" files of macOS skipped, the ending as
    // written; a name already taken (letter case ignored) skipped.
    const auto pick = [](const QString &file) -> FolderPick {
        const QString base = QFileInfo(file).fileName();
        if (base.startsWith(u"._"_s))
            return {};
        // ".PNG" is skipped by tootctl without a word; here it is said.
        if (!(base.endsWith(u".png"_s) || base.endsWith(u".gif"_s))) {
            const bool otherCase = base.endsWith(u".png"_s, Qt::CaseInsensitive)
                || base.endsWith(u".gif"_s, Qt::CaseInsensitive);
            return { otherCase ? FolderPick::Kind::Skipped : FolderPick::Kind::Ignored, {}, {} };
        }
        const QString name = base.chopped(4);
        if (!fitsRule(Rule, name))
            return { FolderPick::Kind::Skipped, {}, {} };
        return { FolderPick::Kind::Taken, name, name.toLower() };
    };
    return readPicturesByName(folder, maxFiles, QString(name()), pick,
        u"no .png or .gif file named as Mastodon names emoji"_s, theme, error);
}
