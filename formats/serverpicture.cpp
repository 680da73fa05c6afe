// SPDX-License-Identifier: GPL-3.0-or-later
#include "serverpicture.h"

#include "picturesize.h"
#include "picturetype.h"
#include "targetcheck.h"
#include "themeformat.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QString sizeText(QSize size)
{
    return u"%1x%2"_s.arg(size.width()).arg(size.height());
}

} // namespace

ServerPicture serverPicture(const ThemeFormat &format, const QString &number, const QString &path,
    const QString &source, const ToPng &toPng, const FittedFile *fitted, QList<ThemeWarning> &lines)
{
    using Kind = ThemeWarning::Kind;
    using Outcome = FittedFile::Outcome;
    const QString formatId = format.name();
    ServerPicture picture;
    if (fitted && fitted->outcome == Outcome::Refused) {
        lines.append({ Kind::NotFitted, formatId, { number, path, fitted->reason } });
        return picture;
    }
    if (fitted && fitted->outcome == Outcome::OverBytes) {
        lines.append({ Kind::BytesOverCap, formatId,
            { number, path, QString::number(fitLimitsOf(format).maxBytes) } });
        return picture;
    }
    const bool made = fitted && fitted->outcome == Outcome::Fitted;
    picture.type = made ? fitted->type : pictureType(source);
    if (made) {
        picture.converted = fitted->bytes;
        picture.file = fitted->file;
    }
    const QList<QLatin1StringView> types = format.pictureTypes();
    qint64 bytes = QFileInfo(source).size();
    if (made)
        bytes = fitted->file.isEmpty() ? fitted->bytes.size() : QFileInfo(fitted->file).size();
    if (!types.isEmpty() && !types.contains(picture.type)) {
        // Only a picture of one frame and no loss to its pixels is converted.
        const bool convertible = picture.type == "jpg"_L1 || picture.type == "bmp"_L1;
        std::optional<QByteArray> png;
        if (convertible && toPng && !made)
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
    const QSize size = made ? fitted->size : pictureSize(source);
    const QSize maxSize = format.maxPictureSize(picture.type);
    if (size.isValid() && maxSize.isValid()
        && (size.width() > maxSize.width() || size.height() > maxSize.height())) {
        lines.append({ Kind::PixelsOverCap, formatId, { number, path, sizeText(maxSize) } });
        return picture;
    }
    const qint64 maxPixels = format.maxPicturePixels(picture.type);
    if (size.isValid() && maxPixels > 0 && qint64(size.width()) * size.height() > maxPixels) {
        lines.append(
            { Kind::PixelsOverCap, formatId, { number, path, QString::number(maxPixels) } });
        return picture;
    }
    if (made) {
        lines.append({ Kind::Fitted, formatId, { number, sizeText(size), groupedNumber(bytes) } });
    }
    picture.taken = true;
    return picture;
}

TargetProfile fitLimitsOf(const ThemeFormat &format)
{
    const TargetProfile *profile = format.targetProfile();
    if (!profile)
        return {};
    TargetProfile limits = *profile;
    const QList<QLatin1StringView> types = profile->types.isEmpty()
        ? QList<QLatin1StringView> { "png"_L1, "gif"_L1, "webp"_L1 }
        : profile->types;
    for (const QLatin1StringView type : types) {
        const QSize size = maxSizeFor(*profile, type);
        if (size.isValid())
            limits.maxSize = limits.maxSize.isValid() ? limits.maxSize.boundedTo(size) : size;
        const qint64 pixels = maxPixelsFor(*profile, type);
        if (pixels > 0 && (limits.maxPixels <= 0 || pixels < limits.maxPixels))
            limits.maxPixels = pixels;
    }
    limits.typeLimits.clear();
    return limits;
}
