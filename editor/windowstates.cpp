#include "windowstates.h"

#include "entrylist.h"
#include "eventmodel.h"
#include "mainwindowui.h"
#include "picturepreview.h"
#include "smilepack.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

const QString AppTitle = u"Grinwright"_s;

} // namespace

WindowStates::WindowStates(const EditorContext &context, EventModel &events)
    : m_context(context)
    , m_events(events)
{ }

bool WindowStates::ShowPack()
{
    const MainWindowUi &ui = m_context.ui;
    if (ui.lst_Main->rowCount() == 0)
        return false;
    m_events.selectRow(0);
    enableSmileyMenu(true);
    ui.mnu_F_C->setEnabled(true);
    ui.mnu_F_S->setEnabled(true);
    ui.mnu_F_SA->setEnabled(true);
    ui.mnu_F_E->setEnabled(true);
    ui.mnu_F_B->setEnabled(true);
    ui.fra_Smile->show();
    setPackCaption();
    return true;
}

void WindowStates::HidePack()
{
    const MainWindowUi &ui = m_context.ui;
    ui.lst_Main->clearRows();
    ui.img_Smile->clearPicture();
    m_context.pack.Count = 0;
    m_context.pack.SelIndex = -1;
    enableSmileyMenu(false);
    ui.mnu_F_C->setEnabled(false);
    ui.mnu_F_S->setEnabled(false);
    ui.mnu_F_SA->setEnabled(false);
    ui.mnu_F_E->setEnabled(false);
    ui.mnu_F_B->setEnabled(false);
    ui.fra_Smile->hide();
    m_context.window->setWindowTitle(AppTitle);
}

void WindowStates::enableSmileyMenu(bool enabled)
{
    m_context.ui.mnu_S->setEnabled(enabled);
    m_context.ui.mnu_S->menuAction()->setEnabled(enabled);
}

void WindowStates::setPackCaption()
{
    // "[*]" marks where Qt shows the unsaved mark; one in the file name is doubled to show as
    // written.
    QString title = m_context.pack.PackTitle;
    title.replace(u"[*]"_s, u"[*][*]"_s);
    m_context.window->setWindowTitle(AppTitle + u' ' + title + u"[*]"_s);
}
