#pragma once

#include "packerror.h"

#include <QByteArray>
#include <QString>

// Reads a whole file. Failures carry their number: 53 missing, 70 no permission,
// 76 folder missing, 75 anything else (a folder in place of the file, say).
PackError readWholeFile(const QString &path, QByteArray &bytes);
