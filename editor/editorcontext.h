#pragma once

#include "desktop.h"

class QMainWindow;
class UiTexts;
struct MainWindowUi;
struct SmilePack;

// What every part of the main window works on: the one pack, the controls showing it, the
// desktop's seams, the window that parents their dialogs and the texts beyond the captions.
struct EditorContext
{
    SmilePack &pack;
    MainWindowUi &ui;
    const Desktop &desktop;
    QMainWindow *window;
    const UiTexts &texts;
};
