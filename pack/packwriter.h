// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "smilepack.h"

#include <QByteArray>
#include <QString>
#include <functional>

// The whole pack file as text, CR LF after every line.
QString packText(const SmilePack &pack);
// packText encoded in pack.encoding; a Windows-1251 pack whose text does not fit is written
// as UTF-8 with a mark. *written receives the encoding actually used.
QByteArray packBytes(const SmilePack &pack, PackEncoding *written = nullptr);
// The Windows-1251 bytes of a new pack's entries [begin, end) as SavePack makes them, after
// the header if asked for, handed to sink a chunk at a time (sink returns false to stop).
// Each character is one byte. False when they cannot be made so (a character that must go to
// ICU whole, or one the code page lacks): SavePack then writes the pack as packBytes does.
bool makeNewPackPart(const SmilePack &pack, bool header, qsizetype begin, qsizetype end,
    const std::function<bool(QByteArrayView)> &sink);
// Writes pack to pack.PackFile; the old file survives any failure byte for byte.
PackError SavePack(const SmilePack &pack);
