#pragma once

#include "packerror.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Reads a whole file. Failures carry their number: 53 missing, 70 no permission,
// 76 folder missing, 75 anything else (a folder in place of the file, say).
PackError readWholeFile(const QString &path, QByteArray &bytes);

// Replaces a whole file through a temporary file beside it, so that the old file survives
// any failure byte for byte. Where path is a symbolic link, the file it points to is
// replaced and the link stays; the permission bits of an existing file are kept.
// Failures: 70 the file is read-only or no permission, 61 disk full (or the file size
// limit reached), 76 folder missing, 75 anything else (a folder in place of the file, say).
PackError writeWholeFile(const QString &path, QByteArrayView bytes);
