#include "entryfinder.h"

#include "entrylist.h"
#include "entrysearch.h"
#include "eventmodel.h"
#include "findbar.h"
#include "mainwindowui.h"
#include "smilepack.h"

#include <QLineEdit>
#include <QMenu>

EntryFinder::EntryFinder(const EditorContext &context, EventModel &events)
    : m_context(context)
    , m_events(events)
{ }

void EntryFinder::open()
{
    const MainWindowUi &ui = m_context.ui;
    if (!ui.mnu_S->isEnabled())
        return;
    m_context.ui.showFindBar(true);
    ui.bar_Find->box()->setFocus(Qt::ShortcutFocusReason);
    ui.bar_Find->box()->selectAll();
}

void EntryFinder::findNext()
{
    const MainWindowUi &ui = m_context.ui;
    if (!ui.mnu_S->isEnabled())
        return;
    if (ui.bar_Find->isHidden()) {
        open();
        if (ui.bar_Find->text().isEmpty())
            return;
    }
    findFrom(m_context.pack.SelIndex + 1);
}

void EntryFinder::typed(const QString &)
{
    // The current entry first: typing on keeps the entry found while it still matches.
    findFrom(qMax(0, int(m_context.pack.SelIndex)));
}

void EntryFinder::close()
{
    const MainWindowUi &ui = m_context.ui;
    if (ui.bar_Find->isHidden())
        return;
    ui.bar_Find->setNotFound(false);
    m_context.ui.showFindBar(false);
    if (ui.fra_Smile->isVisible())
        ui.lst_Main->setFocus(Qt::OtherFocusReason);
}

void EntryFinder::findFrom(int start)
{
    const SmilePack &pack = m_context.pack;
    const QString text = m_context.ui.bar_Find->text();
    const qsizetype found = findEntry(pack, text, start);
    m_context.ui.bar_Find->setNotFound(found < 0 && !text.isEmpty());
    if (found >= 0)
        m_events.selectRow(int(found));
}
