// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "headerfield.h"
#include "mainlayout.h"

#include <QSize>
#include <QString>
#include <array>

class EntryList;
class FindBar;
class PicturePreview;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPushButton;
class QWidget;
class UiTexts;

// The controls and menus of frm_Main, made in code, each named as the tests and Lang.ini
// find it.
struct MainWindowUi
{
    // The layout fitted to the captions at the window's least size.
    MainLayout fitted;
    // How much the window grew by to hold the find bar while it shows.
    int findGrowth = 0;

    QMenu *mnu_F = nullptr;
    QAction *mnu_F_L = nullptr;
    QAction *mnu_F_S = nullptr;
    QAction *mnu_F_SA = nullptr;
    QAction *mnu_F_N = nullptr;
    QAction *mnu_F_C = nullptr;
    QAction *mnus_F_T = nullptr;
    QAction *mnu_F_E = nullptr; // Export
    QAction *mnu_F_I = nullptr; // Import
    QAction *mnu_F_B = nullptr; // Pack for publishing
    QAction *mnu_F_K = nullptr; // Check for servers
    QAction *mnus = nullptr;
    QAction *mnu_F_Q = nullptr;
    QMenu *mnu_S = nullptr;
    QAction *mnu_S_A = nullptr;
    QAction *mnu_S_P = nullptr; // Add pictures
    QAction *mnu_S_D = nullptr;
    QAction *mnu_S_H = nullptr; // Move up
    QAction *mnu_S_L = nullptr; // Move down
    QAction *mnus_S = nullptr;
    QAction *mnu_S_U = nullptr; // Undo
    QAction *mnu_S_R = nullptr; // Redo
    QAction *mnus_S2 = nullptr;
    QAction *mnu_S_F = nullptr; // Find
    QAction *mnu_S_G = nullptr; // Find next
    QAction *mnu_S_N = nullptr; // Unused pictures
    QAction *mnu_S_V = nullptr; // Preview
    QAction *mnu_Ab = nullptr;

    QWidget *client = nullptr;
    QWidget *fra_Smile = nullptr;
    EntryList *lst_Main = nullptr;
    std::array<QLineEdit *, 4> txt_Smile {};
    QPushButton *cmd_LoadPath = nullptr;
    PicturePreview *img_Smile = nullptr;
    QCheckBox *chk_Hidden = nullptr;
    QLabel *lbl_Refusals = nullptr; // why the servers checked for would refuse the entry
    QLineEdit *txt_Name = nullptr;
    QLineEdit *txt_Autor = nullptr;
    QLineEdit *txt_Date = nullptr;
    QLineEdit *txt_Ver = nullptr;
    QLineEdit *txt_SelSize = nullptr;
    QLineEdit *txt_ButSmile = nullptr;
    std::array<QLabel *, 10> lbl_Smile {};
    FindBar *bar_Find = nullptr;

    // The menus, then the controls, each named.
    void setupUi(QMainWindow *window);
    // Makes the layout's size the window's least and its size at start, and places every
    // control; they follow the window as it is resized.
    void applyLayout(QMainWindow *window, const MainLayout &layout);
    // Places every control for the client area's present size.
    void placeControls();
    // Shows or hides the find bar under the list; the window grows to hold it, so that no
    // other control moves, as far as the screen has room below it and unless it is maximised:
    // the list gives up the rest.
    void showFindBar(bool shown);
    std::array<QString, 10> labelCaptions() const;
    // Each box is named by its label (its caption without the trailing " -"), the controls
    // without a caption from texts, so that a screen reader says what each one is.
    void nameControls(const UiTexts &texts);
    // The header fields' boxes, by HeaderField.
    std::array<QLineEdit *, HeaderFieldCount> headerBoxes() const
    {
        return { txt_Name, txt_Autor, txt_Date, txt_Ver, txt_SelSize, txt_ButSmile };
    }

private:
    void createMenus(QMenuBar *bar);
    void createControls(QMainWindow *window);
    void setFocusOrder();
};
