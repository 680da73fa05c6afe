#pragma once

#include "headerfield.h"

#include <QString>
#include <array>

class EntryList;
class PicturePreview;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPushButton;
class QWidget;
struct MainLayout;

// The controls and menus of frm_Main, made in code, each named as the tests and Lang.ini
// find it.
struct MainWindowUi
{
    QMenu *mnu_F = nullptr;
    QAction *mnu_F_L = nullptr;
    QAction *mnu_F_S = nullptr;
    QAction *mnu_F_SA = nullptr;
    QAction *mnu_F_N = nullptr;
    QAction *mnu_F_C = nullptr;
    QAction *mnus_F_T = nullptr;
    QAction *mnu_F_E = nullptr; // Export
    QAction *mnu_F_I = nullptr; // Import
    QAction *mnus = nullptr;
    QAction *mnu_F_Q = nullptr;
    QMenu *mnu_S = nullptr;
    QAction *mnu_S_A = nullptr;
    QAction *mnu_S_D = nullptr;
    QAction *mnus_S = nullptr;
    QAction *mnu_S_U = nullptr; // Undo
    QAction *mnu_S_R = nullptr; // Redo
    QAction *mnu_S_V = nullptr; // Preview
    QAction *mnu_Ab = nullptr;

    QWidget *client = nullptr;
    QWidget *fra_Smile = nullptr;
    EntryList *lst_Main = nullptr;
    std::array<QLineEdit *, 4> txt_Smile {};
    QPushButton *cmd_LoadPath = nullptr;
    PicturePreview *img_Smile = nullptr;
    QCheckBox *chk_Hidden = nullptr;
    QLineEdit *txt_Name = nullptr;
    QLineEdit *txt_Autor = nullptr;
    QLineEdit *txt_Date = nullptr;
    QLineEdit *txt_Ver = nullptr;
    QLineEdit *txt_SelSize = nullptr;
    QLineEdit *txt_ButSmile = nullptr;
    std::array<QLabel *, 10> lbl_Smile {};

    void setupUi(QMainWindow *window);
    // Places every control and fixes the window to the layout's size.
    void applyLayout(QMainWindow *window, const MainLayout &layout);
    std::array<QString, 10> labelCaptions() const;
    // The header fields' boxes, by HeaderField.
    std::array<QLineEdit *, HeaderFieldCount> headerBoxes() const
    {
        return { txt_Name, txt_Autor, txt_Date, txt_Ver, txt_SelSize, txt_ButSmile };
    }
};
