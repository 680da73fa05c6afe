// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindowui.h"

#include "entrylist.h"
#include "findbar.h"
#include "mainlayout.h"
#include "picturepreview.h"
#include "uitexts.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

QAction *addItem(QMenu *menu, const QString &name)
{
    QAction *action = menu->addAction(QString());
    action->setObjectName(name);
    return action;
}

QLineEdit *addBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    // A line edit cuts its text at 32,767 characters by default; a pack's values may be longer,
    // and a cut value would be saved as an edit.
    box->setMaxLength(std::numeric_limits<int>::max());
    return box;
}

// Lays the controls out again whenever the client area changes size.
class ClientResizes : public QObject
{
public:
    ClientResizes(MainWindowUi &ui, QObject *parent)
        : QObject(parent)
        , m_ui(ui)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_ui.placeControls();
        return QObject::eventFilter(watched, event);
    }

private:
    MainWindowUi &m_ui;
};

} // namespace

void MainWindowUi::setupUi(QMainWindow *window)
{
    createMenus(window->menuBar());
    createControls(window);
}

void MainWindowUi::createMenus(QMenuBar *bar)
{
    mnu_F = bar->addMenu(QString());
    mnu_F->setObjectName(u"mnu_F"_s);
    mnu_F_L = addItem(mnu_F, u"mnu_F_L"_s);
    mnu_F_S = addItem(mnu_F, u"mnu_F_S"_s);
    mnu_F_SA = addItem(mnu_F, u"mnu_F_SA"_s);
    mnu_F_N = addItem(mnu_F, u"mnu_F_N"_s);
    mnu_F_C = addItem(mnu_F, u"mnu_F_C"_s);
    mnus_F_T = mnu_F->addSeparator();
    mnus_F_T->setObjectName(u"mnus_F_T"_s);
    mnu_F_E = addItem(mnu_F, u"mnu_F_E"_s);
    mnu_F_I = addItem(mnu_F, u"mnu_F_I"_s);
    mnu_F_B = addItem(mnu_F, u"mnu_F_B"_s);
    mnu_F_K = addItem(mnu_F, u"mnu_F_K"_s);
    mnus = mnu_F->addSeparator();
    mnus->setObjectName(u"mnus"_s);
    mnu_F_Q = addItem(mnu_F, u"mnu_F_Q"_s);
    // The keys of every desktop editor, spelt out: the platform's standard keys differ by desktop.
    mnu_F_N->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    mnu_F_L->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnu_F_S->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnu_F_SA->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    mnu_F_C->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    mnu_F_Q->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    mnu_S = bar->addMenu(QString());
    mnu_S->setObjectName(u"mnu_S"_s);
    mnu_S_A = addItem(mnu_S, u"mnu_S_A"_s);
    mnu_S_A->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    mnu_S_P = addItem(mnu_S, u"mnu_S_P"_s);
    mnu_S_P->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    mnu_S_D = addItem(mnu_S, u"mnu_S_D"_s);
    mnu_S_D->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    mnu_S_H = addItem(mnu_S, u"mnu_S_H"_s);
    mnu_S_H->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    mnu_S_L = addItem(mnu_S, u"mnu_S_L"_s);
    mnu_S_L->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    mnus_S = mnu_S->addSeparator();
    mnus_S->setObjectName(u"mnus_S"_s);
    mnu_S_U = addItem(mnu_S, u"mnu_S_U"_s);
    mnu_S_U->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnu_S_R = addItem(mnu_S, u"mnu_S_R"_s);
    mnu_S_R->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    mnus_S2 = mnu_S->addSeparator();
    mnus_S2->setObjectName(u"mnus_S2"_s);
    mnu_S_F = addItem(mnu_S, u"mnu_S_F"_s);
    mnu_S_F->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    mnu_S_G = addItem(mnu_S, u"mnu_S_G"_s);
    mnu_S_G->setShortcut(QKeySequence(Qt::Key_F3));
    mnu_S_N = addItem(mnu_S, u"mnu_S_N"_s);
    mnu_S_V = addItem(mnu_S, u"mnu_S_V"_s);
    mnu_S_V->setShortcut(QKeySequence(Qt::Key_F5));

    mnu_Ab = bar->addAction(QString());
    mnu_Ab->setObjectName(u"mnu_Ab"_s);
}

void MainWindowUi::createControls(QMainWindow *window)
{
    client = new QWidget(window);
    client->setObjectName(u"client"_s);
    window->setCentralWidget(client);
    fra_Smile = new QWidget(client);
    fra_Smile->setObjectName(u"fra_Smile"_s);

    lst_Main = new EntryList(fra_Smile);
    lst_Main->setObjectName(u"lst_Main"_s);
    for (int k = 0; k < 4; ++k)
        txt_Smile[k] = addBox(fra_Smile, u"txt_Smile"_s + QString::number(k));
    txt_Smile[0]->setReadOnly(true);
    cmd_LoadPath = new QPushButton(u"=)"_s, fra_Smile);
    cmd_LoadPath->setObjectName(u"cmd_LoadPath"_s);
    cmd_LoadPath->setAutoDefault(false);
    img_Smile = new PicturePreview(fra_Smile);
    img_Smile->setObjectName(u"img_Smile"_s);
    chk_Hidden = new QCheckBox(fra_Smile);
    chk_Hidden->setObjectName(u"chk_Hidden"_s);
    lbl_Refusals = new QLabel(fra_Smile);
    lbl_Refusals->setObjectName(u"lbl_Refusals"_s);
    // Its lines name files and codes of the pack: plain text, never markup.
    lbl_Refusals->setTextFormat(Qt::PlainText);
    lbl_Refusals->setWordWrap(true);
    lbl_Refusals->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txt_ButSmile = addBox(fra_Smile, u"txt_ButSmile"_s);
    txt_SelSize = addBox(fra_Smile, u"txt_SelSize"_s);
    txt_Name = addBox(fra_Smile, u"txt_Name"_s);
    txt_Autor = addBox(fra_Smile, u"txt_Autor"_s);
    txt_Date = addBox(fra_Smile, u"txt_Date"_s);
    txt_Ver = addBox(fra_Smile, u"txt_Ver"_s);
    bar_Find = new FindBar(fra_Smile);
    bar_Find->setObjectName(u"bar_Find"_s);
    bar_Find->hide();

    for (int i = 0; i < 10; ++i) {
        lbl_Smile[i] = new QLabel(fra_Smile);
        lbl_Smile[i]->setObjectName(u"lbl_Smile"_s + QString::number(i));
        // Captions come from Lang.ini: a guess at rich text would load what its markup names.
        lbl_Smile[i]->setTextFormat(Qt::PlainText);
        lbl_Smile[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    setFocusOrder();
}

void MainWindowUi::setFocusOrder()
{
    // Focus order: the picker, the header fields from the bottom up, the entry fields from the
    // fourth to the first, the hidden check box, then the list.
    const std::array<QWidget *, 13> tabOrder = {
        cmd_LoadPath,
        txt_ButSmile,
        txt_SelSize,
        txt_Ver,
        txt_Date,
        txt_Autor,
        txt_Name,
        txt_Smile[3],
        txt_Smile[2],
        txt_Smile[1],
        txt_Smile[0],
        chk_Hidden,
        lst_Main,
    };
    for (size_t i = 0; i + 1 < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);
}

void MainWindowUi::applyLayout(QMainWindow *window, const MainLayout &layout)
{
    fitted = layout;
    client->setMinimumSize(layout.client);
    client->installEventFilter(new ClientResizes(*this, client));
    window->resize(window->minimumSizeHint());
    client->resize(layout.client);
    placeControls();
}

void MainWindowUi::placeControls()
{
    const MainLayout layout
        = grownLayout(fitted, client->size(), bar_Find->isVisibleTo(client), findGrowth);
    fra_Smile->setGeometry(client->rect());
    bar_Find->setGeometry(layout.findBar);
    lst_Main->setGeometry(layout.list);
    for (int i = 0; i < 10; ++i)
        lbl_Smile[i]->setGeometry(layout.labels[i]);
    for (int k = 0; k < 4; ++k)
        txt_Smile[k]->setGeometry(layout.entryBoxes[k]);
    cmd_LoadPath->setGeometry(layout.loadPath);
    img_Smile->setGeometry(layout.preview);
    chk_Hidden->setGeometry(layout.hidden);
    lbl_Refusals->setGeometry(layout.refusals);
    txt_ButSmile->setGeometry(layout.butSmile);
    txt_SelSize->setGeometry(layout.selSize);
    txt_Name->setGeometry(layout.name);
    txt_Autor->setGeometry(layout.autor);
    txt_Date->setGeometry(layout.date);
    txt_Ver->setGeometry(layout.ver);
}

void MainWindowUi::showFindBar(bool shown)
{
    if (shown == bar_Find->isVisibleTo(client))
        return;
    QWidget *window = client->window();
    const int height = window->height();
    const bool fixedSize = window->isMaximized() || window->isFullScreen();
    int resizeBy = 0;
    if (shown) {
        int growth = fitted.clientWithFind.height() - fitted.client.height();
        // Never past the screen's bottom, where the bar would not be seen.
        if (fixedSize) {
            growth = 0;
        } else if (window->isVisible() && window->screen()) {
            const int below
                = window->screen()->availableGeometry().bottom() - window->frameGeometry().bottom();
            growth = std::clamp(below, 0, growth);
        }
        findGrowth = growth;
        resizeBy = growth;
    } else {
        resizeBy = fixedSize ? 0 : -findGrowth;
        findGrowth = 0;
    }
    bar_Find->setVisible(shown);
    client->setMinimumSize(fitted.client + QSize(0, findGrowth));
    if (window->layout())
        window->layout()->activate();
    if (resizeBy != 0)
        window->resize(window->width(), height + resizeBy);
    placeControls();
}

void MainWindowUi::nameControls(const UiTexts &texts)
{
    const std::array<QLineEdit *, 10> boxes = { txt_Smile[0], txt_Smile[1], txt_Smile[2],
        txt_Smile[3], txt_Ver, txt_Date, txt_Autor, txt_Name, txt_SelSize, txt_ButSmile };
    for (int i = 0; i < 10; ++i) {
        lbl_Smile[i]->setBuddy(boxes[i]);
        QString name = lbl_Smile[i]->text().trimmed();
        if (name.endsWith(u" -"_s))
            name.chop(2);
        boxes[i]->setAccessibleName(name.trimmed());
    }
    lst_Main->setAccessibleName(texts.text(UiText::ListName));
    lst_Main->setAccessibleDescription(texts.text(UiText::ListDescription));
    cmd_LoadPath->setAccessibleName(texts.text(UiText::PickerName));
    cmd_LoadPath->setAccessibleDescription(texts.text(UiText::PickerDescription));
    cmd_LoadPath->setToolTip(texts.text(UiText::PickerName));
}

std::array<QString, 10> MainWindowUi::labelCaptions() const
{
    std::array<QString, 10> captions;
    for (int i = 0; i < 10; ++i)
        captions[i] = lbl_Smile[i]->text();
    return captions;
}
