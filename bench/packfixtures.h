// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "smilepack.h"

#include <QByteArray>
#include <QString>

// The packs the figures are measured on, made the same way in every run.
namespace PackFixtures {

// The largest pack the editor holds: 32,767 entries with paths like «faces\smile_01234.gif»
// and Cyrillic and ASCII smiley texts.
SmilePack largest();
// 32,767 entries whose four fields are each 1,000 characters long.
SmilePack longFields();
// The first entries of largest(), for figures measured against a small pack.
SmilePack firstEntries(int count);

// A picture of one pixel, for entries whose preview must find a real file.
QByteArray tinyGif();
// Writes a tinyGif() for every entry's Path below folder ("\" read as a folder separator).
bool writePictures(const SmilePack &pack, const QString &folder);
// Saves pack as fileName; false when it cannot be written.
bool writePack(SmilePack pack, const QString &fileName);

} // namespace PackFixtures
