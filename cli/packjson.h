#pragma once

#include "packreader.h"
#include "smilepack.h"

#include <QJsonObject>
#include <QString>

// The pack as dump prints it: "encoding", "header" (only the fields the file named),
// "entries", "rows" and "leftOut" from what the reader reported.
QJsonObject toJson(const SmilePack &pack, const LoadResult &loaded);

// Reads header, entries and encoding from json into pack (missing fields are empty, the
// encoding defaults to Windows-1251, "rows" and "leftOut" are ignored). Returns an empty
// string on success, otherwise a one-line reason, and then pack is unchanged. A value holding
// a line break is refused: the file could not be read back.
QString fromJson(const QJsonObject &json, SmilePack &pack);
