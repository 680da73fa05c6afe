// SPDX-License-Identifier: GPL-3.0-or-later
#include "mastodonformat.h"

#include "emojinames.h"
#include "folderfiles.h"
#include "namerules.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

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
        if (!fitsRule(mastodonNames(), name))
            return { FolderPick::Kind::Skipped, {}, {} };
        return { FolderPick::Kind::Taken, name, name.toLower() };
    };
    return readPicturesByName(folder, maxFiles, QString(name()), pick,
        u"no .png or .gif file named as Mastodon names emoji"_s, theme, error);
}
