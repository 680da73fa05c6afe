// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

class ThemeFormat;

// Reads bytes as the format's index file; what it reads, written by the format again as export
// would write it and read back, must give the same entries. Returns what broke, or an empty
// string.
QString themeRoundTripViolation(const ThemeFormat &format, QByteArrayView bytes);

// Extracts bytes as a theme archive into a folder of its own, within small limits; whatever it
// accepts, nothing may land outside that folder, nothing but files and folders may be made, and
// no file may pass the limits. Returns what broke, or an empty string.
QString archiveViolation(QByteArrayView bytes);
