#pragma once

#include <QString>

// Where an entry's picture is: packDir joined with path, "\" read as a folder separator, and
// a name in other letter case taken when the exact one is missing (packs come from systems
// whose file names ignore case).
struct PictureLookup
{
    bool found = false;
    QString fileName; // the existing file; empty for a folder or an empty name
};

PictureLookup lookUpPicture(const QString &packDir, const QString &path);
