// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

struct MainWindowUi;

// Gives the 21 menus and labels their captions: the built-in ones, or those of the language
// file at langFile when there is one.
void loadCaptions(MainWindowUi &ui, const QString &langFile);
