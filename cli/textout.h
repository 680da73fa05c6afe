// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "packerror.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QTextStream>

// The file name that stands for standard output, as for most Unix tools.
inline constexpr QStringView StandardOutputName = u"-";

// Text for a terminal: control characters (C0, DEL and C1) written as \xHH, so that a value
// holding an escape sequence cannot move the cursor or erase what was printed before it.
QString escapeControls(QStringView text);

// Writes bytes whole to out's device: error 61 for a full device, 75 for any other failure,
// which also marks out as failed.
PackError writeToStandardOutput(QByteArrayView bytes, QTextStream &out);

// Writes bytes to out's device past its text buffer; false (and out marked failed) when not
// all of them went out.
bool writeRaw(QTextStream &out, QByteArrayView bytes);
