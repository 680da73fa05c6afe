// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowstates.h"

#include "mainwindowui.h"
#include "packbinding.h"
#include "smilepack.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

const QString AppTitle = u"Grinwright"_s;

} // namespace

WindowStates::WindowStates(const EditorContext &context, MainWindowUi &ui, PackBinding &binding)
    : m_context(context)
    , m_ui(ui)
    , m_binding(binding)
{ }

bool WindowStates::ShowPack()
{
    if (m_binding.rowCount() == 0)
        return false;
    m_binding.selectRow(0);
    enablePackCommands(true);
    m_ui.fra_Smile->show();
    setPackCaption();
    return true;
}

void WindowStates::HidePack()
{
    m_binding.clearEntries();
    m_context.pack.Count = 0;
    m_context.pack.SelIndex = -1;
    enablePackCommands(false);
    m_ui.fra_Smile->hide();
    m_context.window->setWindowTitle(AppTitle);
}

void WindowStates::enablePackCommands(bool enabled)
{
    m_packOpen = enabled;
    enableSmileyMenu(enabled);
    for (QAction *command :
        { m_ui.mnu_F_C, m_ui.mnu_F_S, m_ui.mnu_F_SA, m_ui.mnu_F_E, m_ui.mnu_F_B, m_ui.mnu_F_K })
        command->setEnabled(enabled);
}

void WindowStates::enableSmileyMenu(bool enabled)
{
    m_ui.mnu_S->setEnabled(enabled);
    m_ui.mnu_S->menuAction()->setEnabled(enabled);
}

void WindowStates::setPackCaption()
{
    // "[*]" marks where Qt shows the unsaved mark; one in the file name is doubled to show as
    // written.
    QString title = m_context.pack.PackTitle;
    title.replace(u"[*]"_s, u"[*][*]"_s);
    m_context.window->setWindowTitle(AppTitle + u' ' + title + u"[*]"_s);
}
