// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop.h"

class QMainWindow;
class UiTexts;
struct SmilePack;

// What every command of the main window works on: the one pack, the desktop's seams, the
// window that parents their dialogs and the texts beyond the captions. The controls are not
// here: only the parts that show the pack hold them.
struct EditorContext
{
    SmilePack &pack;
    const Desktop &desktop;
    QMainWindow *window;
    const UiTexts &texts;
};
