// SPDX-License-Identifier: GPL-3.0-or-later
#include "matrixformat.h"

#include "emojinames.h"
#include "folderfiles.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// The shortcode FluffyChat gives a file of the archive.
QString shortcodeOf(const QString &file)
{
    const QString base = QFileInfo(file).fileName().section(u'.', 0, 0).toLower();
    QString name;
    for (const QChar c : base) {
        const bool word = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
        name += word || c == u'-' ? c : u'_';
    }
    return name;
}

} // namespace

QByteArray MatrixFormat::write(const Theme &, QList<ThemeWarning> &) const
{
    return {};
}

bool MatrixFormat::read(QByteArrayView, Theme &, QString &error) const
{
    error = u"a Matrix pack on disk has no index file"_s;
    return false;
}

bool MatrixFormat::readFolder(
    const QString &folder, qint64 maxFiles, Theme &theme, QString &error) const
{
    // Every file is offered; one whose shortcode is taken already or is no shortcode at all
    // (".png", a name past 100 bytes) would replace another or be refused.
    const auto pick = [](const QString &file) -> FolderPick {
        const QString name = shortcodeOf(file);
        if (name.isEmpty() || name.toUtf8().size() > 100)
            return { FolderPick::Kind::Skipped, {}, {} };
        return { FolderPick::Kind::Taken, name, name };
    };
    return readPicturesByName(
        folder, maxFiles, QString(name()), pick, u"no picture in the folder"_s, theme, error);
}
