// SPDX-License-Identifier: GPL-3.0-or-later
#include "mdlini.h"

#include "iniprofile.h"

QString ReadIni(
    const QString &path, const QString &section, const QString &key, const QString &defaultValue)
{
    return IniProfile::fromFile(path).value(section, key).value_or(defaultValue);
}
