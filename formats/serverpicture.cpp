// SPDX-License-Identifier: GPL-3.0-or-later
#include "serverpicture.h"

#include "picturesize.h"
#include "picturetype.h"
#include "themeformat.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

ServerPicture serverPicture(const ThemeFormat &format, const QString &number, const QString &path,
    const QString &source, const ToPng &toPng, QList<ThemeWarning> &lines)
{
    using Kind = ThemeWarning::Kind;
    const QString formatId = format.name();
    ServerPicture picture;
    picture.type = pictureType(source);
    const QList<QLatin1StringView> types = format.pictureTypes();
    qint64 bytes = QFileInfo(source).size();
    if (!types.isEmpty() && !types.contains(picture.type)) {
        // Only a picture of one frame and no loss to its pixels is converted.
        const bool convertible = picture.type == "jpg"_L1 || picture.type == "bmp"_L1;
        std::optional<QByteArray> png;
        if (convertible && toPng)
            png = toPng(source);
        if (!png || !types.contains("png"_L1)) {
            QStringList names;
            for (const QLatin1StringView type : types)
                names.append(type);
            lines.append({ Kind::TypeRefused, formatId, { number, path, names.join(u", "_s) } });
            return picture;
        }
        picture.converted = *png;
        picture.type = "png"_L1;
        bytes = png->size();
    }
    if (format.maxPictureBytes() > 0 && bytes > format.maxPictureBytes()) {
        lines.append({ Kind::BytesOverCap, formatId,
            { number, path, QString::number(format.maxPictureBytes()) } });
        return picture;
    }
    const QSize size = pictureSize(source);
    const QSize maxSize = format.maxPictureSize(picture.type);
    if (size.isValid() && maxSize.isValid()
        && (size.width() > maxSize.width() || size.height() > maxSize.height())) {
        lines.append({ Kind::PixelsOverCap, formatId,
            { number, path, u"%1x%2"_s.arg(maxSize.width()).arg(maxSize.height()) } });
        return picture;
    }
    const qint64 maxPixels = format.maxPicturePixels(picture.type);
    if (size.isValid() && maxPixels > 0 && qint64(size.width()) * size.height() > maxPixels) {
        lines.append(
            { Kind::PixelsOverCap, formatId, { number, path, QString::number(maxPixels) } });
        return picture;
    }
    picture.taken = true;
    return picture;
}
