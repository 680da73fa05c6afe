// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QSize>

struct NameRule;

// Where one picture type has pixel limits of its own (Mastodon's GIFs).
struct TypeLimit
{
    QLatin1StringView type;
    QSize maxSize;
    qint64 maxPixels = 0;
};

// What one chat server takes of an emoji, from its own importer and model code: each limit's
// source is named beside it in the table. 0 or an invalid size: no limit of its own.
struct TargetProfile
{
    QLatin1StringView name; // as the tool knows it: "mastodon", "discord", ...
    QLatin1StringView programName; // as its users know it: "Mastodon"
    QList<QLatin1StringView> types; // picture types by content, the first the one preferred
    qint64 maxBytes = 0; // the most a picture may have, in bytes, as the server counts them
    QSize maxSize; // pixels across and down
    qint64 maxPixels = 0; // pixels all told
    QSize shownSize; // the size the server shows it at, when it scales
    bool square = false; // the server wants square pictures
    int maxFrames = 0; // of an animated picture
    int maxPerPack = 0; // emoji in one pack
    const NameRule *nameRule = nullptr;
    bool exportable = false; // one of the export formats; else a server taking emoji one at a time
    QList<TypeLimit> typeLimits; // in place of maxSize and maxPixels for these types
    bool exactSize = false; // maxSize is the one size taken, not the largest
    qint64 maxAnimatedBytes = 0; // an animated picture's bytes, where they differ from maxBytes
    // The types the server plays as animations; it shows only the first frame of the others.
    // Empty with types empty: any.
    QList<QLatin1StringView> animatedTypes;
};

// Every target, the export formats first.
const QList<TargetProfile> &targetProfiles();
// The target of this name, or nullptr.
const TargetProfile *targetProfile(QLatin1StringView name);

// The limits for a picture of this type ("gif"), and animated or not.
QSize maxSizeFor(const TargetProfile &target, QLatin1StringView type);
qint64 maxPixelsFor(const TargetProfile &target, QLatin1StringView type);
qint64 maxBytesFor(const TargetProfile &target, bool animated);
// True when the server plays an animated picture of this type as one.
bool playsAnimated(const TargetProfile &target, QLatin1StringView type);
