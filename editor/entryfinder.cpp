// SPDX-License-Identifier: GPL-3.0-or-later
#include "entryfinder.h"

#include "entrysearch.h"
#include "findbar.h"
#include "mainwindowui.h"
#include "packbinding.h"
#include "smilepack.h"
#include "windowstates.h"

#include <QLineEdit>

EntryFinder::EntryFinder(
    const SmilePack &pack, MainWindowUi &ui, const WindowStates &states, PackBinding &binding)
    : m_pack(pack)
    , m_ui(ui)
    , m_states(states)
    , m_binding(binding)
{ }

void EntryFinder::open()
{
    if (!m_states.packOpen())
        return;
    m_ui.showFindBar(true);
    m_ui.bar_Find->box()->setFocus(Qt::ShortcutFocusReason);
    m_ui.bar_Find->box()->selectAll();
}

void EntryFinder::findNext()
{
    if (!m_states.packOpen())
        return;
    if (m_ui.bar_Find->isHidden()) {
        open();
        if (m_ui.bar_Find->text().isEmpty())
            return;
    }
    findFrom(m_pack.SelIndex + 1);
}

void EntryFinder::typed(const QString &)
{
    // The current entry first: typing on keeps the entry found while it still matches.
    findFrom(qMax(0, int(m_pack.SelIndex)));
}

void EntryFinder::close()
{
    if (m_ui.bar_Find->isHidden())
        return;
    m_ui.bar_Find->setNotFound(false);
    m_ui.showFindBar(false);
    if (m_ui.fra_Smile->isVisible())
        m_binding.focusList();
}

void EntryFinder::findFrom(int start)
{
    const QString text = m_ui.bar_Find->text();
    const qsizetype found = findEntry(m_pack, text, start);
    m_ui.bar_Find->setNotFound(found < 0 && !text.isEmpty());
    if (found >= 0)
        m_binding.selectRow(int(found));
}
