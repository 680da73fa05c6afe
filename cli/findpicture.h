#pragma once

#include <QString>

// Finds the picture an entry's Path names, as the editor looks it up: "\" separates folders,
// a relative path starts at packDir, and where a folder or file of the exact name is missing,
// one whose name differs only in letter case is taken (packs come from systems that ignore
// case). Returns the existing file's path, or an empty string.
QString findPicture(const QString &packDir, const QString &path);
