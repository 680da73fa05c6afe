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
// followed, so that a loop of links ends.
UnusedPictures findUnusedPictures(const SmilePack &pack, int walkCap = UnusedWalkCap);
