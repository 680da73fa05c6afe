// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Clock;
class FileDialog;
class MessageBox;
class UrlOpener;

// The desktop facilities a window uses; none is owned here.
struct Desktop
{
    FileDialog *fileDialog = nullptr;
    MessageBox *messageBox = nullptr;
    UrlOpener *urlOpener = nullptr;
    Clock *clock = nullptr;
};
