#pragma once

#include "desktop.h"

class QMainWindow;
struct MainWindowUi;
struct SmilePack;

// What every part of the main window works on: the one pack, the controls showing it, the
// desktop's seams and the window that parents their dialogs.
struct EditorContext
{
    SmilePack &pack;
    MainWindowUi &ui;
    const Desktop &desktop;
    QMainWindow *window;
};
