// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// libpng reads one image per stream and knows nothing of animation, so an animated PNG is
// split here into its frames' compressed data, each to be decoded as a PNG of its own.
struct ApngFrameControl
{
    quint32 width = 0;
    quint32 height = 0;
    quint32 x = 0;
    quint32 y = 0;
    quint16 delayNumerator = 0;
    quint16 delayDenominator = 0;
    quint8 dispose = 0; // 0 none, 1 cleared to transparent, 2 back to what was before
    quint8 blend = 0; // 0 the frame replaces its area, 1 drawn over it
};

struct ApngFrame
{
    ApngFrameControl control;
    QList<QByteArrayView> data; // the compressed image, in pieces as the chunks hold it
};

struct PngLayout
{
    QString error; // one line; nothing else is set when the stream is refused
    quint32 width = 0;
    quint32 height = 0;
    QByteArrayView header; // IHDR's thirteen bytes
    QList<QByteArrayView> tables; // PLTE and tRNS, whole chunks, which every frame needs
    QList<QByteArrayView> stillData; // the IDAT chunks' data
    bool animated = false;
    quint32 announcedFrames = 0;
    quint32 plays = 0; // 0: for ever
    QList<ApngFrame> frames; // of an animated one; the first may be the still image's data
};

// The chunks checked for their lengths, checksums, order, sequence numbers and bounds;
// more than maxFrames frames is refused as soon as the next one starts. The layout's views
// point into bytes, which must outlive it.
PngLayout splitPng(QByteArrayView bytes, qint64 maxFrames);

// A PNG stream holding one frame alone, for libpng to decode.
QByteArray frameStream(const PngLayout &layout, const ApngFrame &frame);

// One chunk as a PNG stream holds it: length, type, data, checksum.
void appendChunk(QByteArray &stream, const char type[4], QByteArrayView data);
