#pragma once

#include "smilepack.h"

#include <QByteArray>
#include <QString>

// The whole pack file as text, CR LF after every line.
QString packText(const SmilePack &pack);
// packText encoded in pack.encoding; a Windows-1251 pack whose text does not fit is written
// as UTF-8 with a mark. *written receives the encoding actually used.
QByteArray packBytes(const SmilePack &pack, PackEncoding *written = nullptr);
// Writes pack to pack.PackFile; the old file survives any failure byte for byte.
PackError SavePack(const SmilePack &pack);
