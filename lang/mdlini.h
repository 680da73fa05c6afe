// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// One value of an INI file; the default when the file, the section or the key is missing.
QString ReadIni(
    const QString &path, const QString &section, const QString &key, const QString &defaultValue);
