// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

struct SmilePack;

struct UnusedPictures
{
    // Picture files in the pack folder and below it that no entry names, by full name, sorted.
    QStringList files;
    // The walk stopped at its cap: there may be more.
    bool cut = false;
};

// How many folder entries the walk looks at: a pack saved in a home or root folder must not
// turn a menu command into a walk of the whole disk.
inline constexpr int UnusedWalkCap = 200000;

// Hidden files and folders do not count, as in the picture look-up; links to folders are not
// followed, so that a loop of links ends. Nor do the pictures of a theme folder below the pack
// folder (one that holds a file named as one of themeIndexFiles, or lies in such a folder):
// they are a theme's, an export's copies, say, not pictures the pack forgot.
UnusedPictures findUnusedPictures(
    const SmilePack &pack, const QStringList &themeIndexFiles, int walkCap = UnusedWalkCap);
