#include "entrycommands.h"

#include "edithistory.h"
#include "entrylist.h"
#include "eventmodel.h"
#include "filedialog.h"
#include "mainwindowui.h"
#include "messagebox.h"
#include "packreader.h"
#include "pictureentries.h"
#include "smilepack.h"
#include "uitexts.h"

#include <QMainWindow>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

// Names enough to recognise them by; a batch may skip thousands.
constexpr int NamesShown = 10;

QString nameList(const QStringList &names)
{
    QString text = names.first(qMin(names.size(), qsizetype(NamesShown))).join(u", "_s);
    if (names.size() > NamesShown)
        text += u", … (+%1)"_s.arg(names.size() - NamesShown);
    return text;
}

const QStringList PictureFilters
    = { u"Все картинки (*.gif *.png *.jpg *.jpeg *.bmp)"_s, u"Файл картини (*.gif)"_s };

} // namespace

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
            m_context.texts.text(UiText::TooManySmileys), MessageBox::Icon::Information);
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
    const QString path = packPicturePath(pack.PackDir, choice->fileName);
    const SmileItem before = pack.Items.at(pack.SelIndex);
    {
        // A pick is one step of its own, not typing into the path box.
        const EditHistory::Quiet quiet(m_history);
        m_events.setBoxText(m_context.ui.txt_Smile[0], path);
    }
    if (!(pack.Items.at(pack.SelIndex) == before))
        m_history.entryChanged(pack.SelIndex, before);
}

void EntryCommands::addPictures()
{
    if (!smileyMenuEnabled())
        return;
    const std::optional<QStringList> files = m_context.desktop.fileDialog->showOpenMany(
        m_context.window, PictureFilters, m_context.pack.PackDir);
    if (files)
        addPictureFiles(*files);
}

void EntryCommands::addPictureFiles(const QStringList &files)
{
    if (!smileyMenuEnabled() || files.isEmpty())
        return;
    SmilePack &pack = m_context.pack;
    const int previous = pack.SelIndex;
    const PictureAddition addition = appendPictureEntries(pack, files);
    const int added = int(addition.added.size());
    if (added > 0) {
        const int first = int(addition.firstNew);
        QList<EntryRow> rows;
        rows.reserve(added);
        // Each row numbered by the count once its entry was in, as Add numbers one.
        for (int i = first; i < first + added; ++i)
            rows.append({ i + 1, pack.Items.at(i).PasteSmile });
        m_context.ui.lst_Main->insertRowList(first, rows);
        {
            const EditHistory::Quiet quiet(m_history);
            m_events.selectRow(pack.Count - 1);
        }
        m_history.entriesAdded(first, added, previous);
    }

    const UiTexts &texts = m_context.texts;
    QString message = texts.text(UiText::PicturesAdded).arg(added);
    QStringList skipped;
    for (const QStringList *names : { &addition.skipped, &addition.notFiles }) {
        for (const QString &file : *names)
            skipped.append(packPicturePath(pack.PackDir, file));
    }
    for (const auto &[file, why] : addition.unreadable)
        skipped.append(packPicturePath(pack.PackDir, file) + u" ("_s + why + u')');
    if (!skipped.isEmpty())
        message += u'\n' + texts.text(UiText::PicturesSkipped).arg(nameList(skipped));
    if (!addition.refused.isEmpty())
        message += u'\n' + texts.text(UiText::TooManySmileys);
    m_context.desktop.messageBox->show(m_context.window, message, MessageBox::Icon::Information);
}

void EntryCommands::moveUp()
{
    if (m_events.hasCurrentEntry())
        moveEntry(m_context.pack.SelIndex, m_context.pack.SelIndex - 1);
}

void EntryCommands::moveDown()
{
    if (m_events.hasCurrentEntry())
        moveEntry(m_context.pack.SelIndex, m_context.pack.SelIndex + 1);
}

void EntryCommands::moveEntry(int from, int to)
{
    SmilePack &pack = m_context.pack;
    const int count = int(qMin(qsizetype(pack.Count), pack.Items.size()));
    if (!smileyMenuEnabled() || from == to || from < 0 || to < 0 || from >= count || to >= count)
        return;
    const bool wasCurrent = from == pack.SelIndex;
    pack.moveItem(from, to);
    m_context.ui.lst_Main->moveRow(from, to);
    pack.SelIndex = static_cast<qint16>(to);
    m_context.ui.lst_Main->makeCurrent(to);
    // A dragged row need not have been the current one; the current one is shown already.
    if (!wasCurrent) {
        const EditHistory::Quiet quiet(m_history);
        m_events.showEntry();
    }
    m_history.entryMoved(from, to);
}
