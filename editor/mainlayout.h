// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <array>

class QFontMetrics;

// Places of the main window's controls, in client pixels.
struct MainLayout
{
    QSize client;
    QRect list;
    std::array<QRect, 10> labels; // lbl_Smile(0) .. (9)
    std::array<QRect, 4> entryBoxes;
    QRect loadPath;
    QRect preview;
    QRect hidden; // the hidden check box, beside the preview
    QRect refusals; // under the preview: what the servers checked for refuse of the entry
    QRect butSmile;
    QRect selSize;
    QRect name;
    QRect autor;
    QRect date;
    QRect ver;
    // The find bar opens under the list, in room the window grows by where the screen has it.
    QRect findBar;
    QSize clientWithFind;
};

// The window as drawn at 96 dpi, with each label column widened as far as its widest caption
// needs, and the window as far as the hidden check box needs (hiddenSize, its text and mark);
// the fields keep their right edge. The find bar is findBarHeight tall.
MainLayout fitMainLayout(const QFontMetrics &metrics, const std::array<QString, 10> &labelCaptions,
    QSize hiddenSize, int findBarHeight);

// The layout in a client area of the given size, at least the fitted one's: extra height goes
// to the list, the header fields keeping to the bottom; extra width is shared by the list and
// the text boxes. Labels, the picker button, the preview and the check box keep their places
// beside their boxes. The find bar, when it shows, lies under the list at the bottom: of its
// room the window grew by findGrowth, and the list gives up the rest, so that the header fields
// stay where they were.
MainLayout grownLayout(const MainLayout &fitted, QSize client, bool findShown, int findGrowth);
