#include "entrycommands.h"

#include "edithistory.h"
#include "entrylist.h"
#include "eventmodel.h"
#include "filedialog.h"
#include "mainwindowui.h"
#include "messagebox.h"
#include "packreader.h"
#include "smilepack.h"

#include <QMainWindow>
#include <QMenu>

using namespace Qt::StringLiterals;

EntryCommands::EntryCommands(const EditorContext &context, EventModel &events, EditHistory &history)
    : m_context(context)
    , m_events(events)
    , m_history(history)
{ }

bool EntryCommands::smileyMenuEnabled() const
{
    // Called from code too (the shortcut filter, benchmarks): the menu's state still rules.
    return m_context.ui.mnu_S->isEnabled();
}

void EntryCommands::addSmile()
{
    if (!smileyMenuEnabled())
        return;
    SmilePack &pack = m_context.pack;
    const MainWindowUi &ui = m_context.ui;
    if (!pack.AppendItem()) {
        m_context.desktop.messageBox->show(m_context.window,
            u"Больше 32767 смайлов в пакете быть не может."_s, MessageBox::Icon::Information);
        return;
    }
    const int previous = pack.SelIndex;
    {
        // The defaults below are part of this one step.
        const EditHistory::Quiet quiet(m_history);
        // One past the new entry, so that selecting it is not taken for a re-selection.
        pack.SelIndex = pack.Count;
        ui.lst_Main->appendRow({ pack.Count, pack.Items.at(pack.Count - 1).PasteSmile });
        m_events.selectRow(pack.Count - 1);
        m_events.setBoxText(ui.txt_Smile[1], u"0"_s);
        m_events.setBoxText(ui.txt_Smile[2], u"=)"_s);
        m_events.setBoxText(ui.txt_Smile[3], u"=)"_s);
    }
    m_history.entryAdded(pack.Count - 1, previous);
}

void EntryCommands::deleteSmile()
{
    SmilePack &pack = m_context.pack;
    if (!smileyMenuEnabled() || pack.Count <= 1 || !m_events.hasCurrentEntry())
        return;
    const qint16 index = pack.SelIndex;
    const SmileItem item = pack.Items.at(index);
    const EntryRow row = m_context.ui.lst_Main->row(index);
    --pack.Count;
    pack.DelSmile(index);
    // The list reports nothing while the row goes: the entry is shown once, below.
    m_context.ui.lst_Main->removeRow(index);
    pack.SelIndex = index > 0 ? index - 1 : 0;
    m_context.ui.lst_Main->makeCurrent(pack.SelIndex);
    {
        const EditHistory::Quiet quiet(m_history);
        m_events.showEntry();
    }
    m_history.entryDeleted(index, item, row);
}

void EntryCommands::pickPicture()
{
    if (!m_events.hasCurrentEntry())
        return;
    const SmilePack &pack = m_context.pack;
    // Pictures mostly lie in or below the pack folder: the dialog starts there.
    const std::optional<FileDialog::Choice> choice
        = m_context.desktop.fileDialog->showOpen(m_context.window,
            { u"Файл картини (*.gif)"_s, u"Все картинки (*.gif *.png *.jpg *.jpeg *.bmp)"_s },
            pack.PackDir);
    if (!choice)
        return;
    QString path = choice->fileName;
    // Only a leading pack folder is dropped; what lies below it is stored with "\".
    if (!pack.PackDir.isEmpty() && path.startsWith(pack.PackDir, Qt::CaseInsensitive))
        path = path.mid(pack.PackDir.size()).replace(u'/', u'\\');
    const SmileItem before = pack.Items.at(pack.SelIndex);
    {
        // A pick is one step of its own, not typing into the path box.
        const EditHistory::Quiet quiet(m_history);
        m_events.setBoxText(m_context.ui.txt_Smile[0], path);
    }
    if (!(pack.Items.at(pack.SelIndex) == before))
        m_history.entryChanged(pack.SelIndex, before);
}
