// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "packerror.h"

#include <QString>
#include <QStringList>

class Staging;
struct SmilePack;

// The pictures a pack saved into another folder would lose: those its entries find from its
// folder (inside it, regular files) that the new folder would not give them.
struct PicturesLeftBehind
{
    QStringList files; // each picture file once
    QStringList names; // where each goes below the new folder, "/" between folders, as on disk
};

// Nothing when the pack has no folder yet, when newDir is that folder or does not exist, or
// when every picture is found from newDir too. One look-up per entry in each folder.
PicturesLeftBehind picturesLeftBehind(const SmilePack &pack, const QString &newDir);

// Copies the pictures into newDir under their names through staging (made in newDir): synced
// once and moved in at once, a folder the target lacks as a whole. Nothing that is there is
// ever replaced; on failure nothing is left in place.
PackError carryPictures(
    const PicturesLeftBehind &pictures, const QString &newDir, Staging &staging);
