// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small pictures made in the test, each showing one thing a reader must get right.

#include "animation.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>

struct GifFixtureFrame
{
    QRect rect;
    QByteArray indices; // rect's pixels, row after row
    QList<QRgb> localColours; // empty: the global table
    int disposal = 0;
    int delayCs = 0;
    int transparent = -1;
    bool interlaced = false;
};

// A GIF through giflib's own encoder; repeats < 0 writes no loop extension.
QByteArray makeGif(QSize screen, const QList<QRgb> &globalColours,
    const QList<GifFixtureFrame> &frames, int repeats = -1);

struct ApngFixtureFrame
{
    QImage image; // the frame's own area
    QPoint at;
    int delayMs = 0;
    int dispose = 0;
    int blend = 0;
};

// An animated PNG put together chunk by chunk; the still image is the first frame unless a
// separate still is given.
QByteArray makeApng(QSize canvas, const QList<ApngFixtureFrame> &frames, int plays,
    const QImage &separateStill = {});

// A PNG of one picture through Qt, alpha kept.
QByteArray pngOf(const QImage &image);
// The picture as a 32-bit BMP, its alpha dropped.
QByteArray bmpOf(const QImage &image);

// An animation of frames a square moves through, over transparency, each frame unlike the
// others.
Animation movingSquare(QSize canvas, const QList<int> &delaysMs, int loops);
