// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

// Counting stops here: a picture of more frames than any server takes is refused all the same,
// and a hostile file's count stays an int.
inline constexpr int MaxCountedFrames = 100000;

// The frames a GIF (its image blocks), a PNG (an APNG's acTL) or a WebP (its ANMF chunks)
// holds, read from its blocks and chunks without decoding: 1 for a still picture, 0 for
// anything else. A file cut short counts the frames begun in it. Linear in the bytes.
int pictureFrames(QByteArrayView bytes);
// The same of a file, mapped rather than read.
int pictureFrames(const QString &fileName);
