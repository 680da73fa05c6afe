// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "packreader.h"
#include "smilepack.h"

#include <QByteArrayView>
#include <QJsonObject>
#include <QString>
#include <functional>

// The pack as dump prints it, one JSON object: "encoding", "entries", "header" (only the fields
// the file named), "leftOut" and "rows" from what the reader reported. Handed to write piece
// by piece, a line at a time, so that a large pack never has its whole JSON in memory; stops
// and returns false when write does.
bool writeJson(const SmilePack &pack, const LoadResult &loaded,
    const std::function<bool(QByteArrayView)> &write);

// Reads header, entries and encoding from json into pack (missing fields are empty, the
// encoding defaults to Windows-1251, "rows" and "leftOut" are ignored). Returns an empty
// string on success, otherwise a one-line reason, and then pack is unchanged. A value holding
// a line break is refused: the file could not be read back.
QString fromJson(const QJsonObject &json, SmilePack &pack);
