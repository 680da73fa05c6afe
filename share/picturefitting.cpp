// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturefitting.h"

#include "picturefit.h"
#include "targetprofile.h"

#include <QFile>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// An emoji of 512x512 pixels may have 128 frames; several are decoded at once, each bounded.
AnimationLimits readingLimits()
{
    AnimationLimits limits;
    limits.maxBytes = 16 * 1024 * 1024;
    limits.maxSide = 8192;
    limits.maxFrames = 4096;
    limits.maxPixelsTimesFrames = qint64(32) * 1024 * 1024;
    return limits;
}

} // namespace

FittedFile fitPictureFile(const QString &path, const TargetProfile &limits)
{
    using Outcome = FittedFile::Outcome;
    FittedFile file;
    const AnimationLimits reading = readingLimits();
    QFile picture(path);
    if (!picture.open(QIODevice::ReadOnly)) {
        file.reason = picture.errorString();
        return file;
    }
    if (picture.size() > reading.maxBytes) {
        file.reason = u"larger than the %1 bytes a picture to fit may have"_s.arg(
            QLocale(QLocale::English).toString(reading.maxBytes));
        return file;
    }
    // Read by the file's size, not the cap: a buffer of the cap for each small picture costs
    // every thread a mapping of its own.
    const QByteArray bytes = picture.read(picture.size() + 1);
    if (bytes.size() > reading.maxBytes) {
        file.reason = u"it grew while it was read"_s;
        return file;
    }

    FitLimits fit;
    fit.types = limits.types;
    fit.maxBytes = limits.maxBytes;
    fit.maxSize = limits.maxSize;
    fit.square = limits.square;
    fit.maxFrames = limits.maxFrames;
    fit.maxPixels = limits.maxPixels;
    fit.animatedTypes = limits.animatedTypes;
    fit.shownSize = limits.shownSize;
    const FittedPicture fitted = fitPicture(bytes, fit, reading);
    file.type = fitted.type;
    file.size = fitted.size;
    file.reason = fitted.reason;
    if (fitted.fitted) {
        file.outcome = fitted.changed ? Outcome::Fitted : Outcome::Kept;
        if (fitted.changed)
            file.bytes = fitted.bytes;
    } else {
        file.outcome = fitted.overBytes ? Outcome::OverBytes : Outcome::Refused;
    }
    return file;
}
