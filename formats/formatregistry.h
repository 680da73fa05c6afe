// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "themeformat.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Every format, in the order the tool lists them.
const QList<const ThemeFormat *> &themeFormats();
// The index files' names: a folder holding one is a theme folder.
QStringList themeIndexFiles();
// The format named name, or none.
const ThemeFormat *themeFormat(QStringView name);
// "kde, pidgin, adium, psi, instantbird"
QString themeFormatNames();
