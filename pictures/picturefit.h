// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "animation.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QList>
#include <QSize>
#include <QString>

// What one target takes of a picture; 0 or an invalid size: no limit.
struct FitLimits
{
    QList<QLatin1StringView> types; // by content, the first the one preferred; empty: any
    qint64 maxBytes = 0;
    QSize maxSize;
    bool square = false; // padded to a square with transparency
    int maxFrames = 0;
    qint64 maxPixels = 0;
    // The types the target plays as animations; empty: every type it takes.
    QList<QLatin1StringView> animatedTypes;
    // The size the target shows pictures at, scaling larger ones itself: a picture no encoding
    // brings under the byte cap is tried once more at it, as nothing more of it is seen.
    QSize shownSize;
};

struct FittedPicture
{
    bool fitted = false; // false: it could not be brought within the limits; why is in reason
    // false: the picture's own bytes already fit and are to be used as they are
    bool changed = false;
    // Read whole, but no encoding came under the byte cap: the cap is what it is left out for.
    bool overBytes = false;
    QByteArray bytes;
    QLatin1StringView type;
    QSize size; // the canvas written
    QString reason;
};

// The picture's bytes brought within the limits: scaled down keeping its aspect (never up),
// padded where a square is wanted, frames dropped evenly past a frame cap keeping the total
// time, re-encoded until under the byte cap. Every frame and its delay are kept otherwise.
FittedPicture fitPicture(
    QByteArrayView bytes, const FitLimits &limits, const AnimationLimits &reading = {});
