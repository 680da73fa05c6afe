// SPDX-License-Identifier: GPL-3.0-or-later
#include "entrycommands.h"

#include "edithistory.h"
#include "editsteps.h"
#include "filedialog.h"
#include "messagebox.h"
#include "packbinding.h"
#include "packreader.h"
#include "pictureentries.h"
#include "smilepack.h"
#include "uitexts.h"
#include "windowstates.h"

#include <QMainWindow>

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

const QString PictureFilter = u"Файл картини (*.gif)"_s;
const QString PicturePatterns = u"*.gif *.png *.jpg *.jpeg *.bmp"_s;

} // namespace

EntryCommands::EntryCommands(const EditorContext &context, const WindowStates &states,
    PackBinding &binding, EditHistory &history)
    : m_context(context)
    , m_states(states)
    , m_binding(binding)
    , m_history(history)
{ }

void EntryCommands::addSmile()
{
    if (!m_states.packOpen())
        return;
    const SmilePack &pack = m_context.pack;
    if (pack.Count >= SmilePack::MaxCount) {
        m_context.desktop.messageBox->show(m_context.window,
            m_context.texts.text(UiText::TooManySmileys), MessageBox::Icon::Information);
        return;
    }
    // The row is labelled before the defaults go in, so it ends in " - ".
    const EntryRow row { pack.Count + 1, QString() };
    m_history.push(
        new InsertStep(m_history.edits(), pack.Count, { newEntry() }, { row }, pack.SelIndex));
}

void EntryCommands::deleteSmile()
{
    const SmilePack &pack = m_context.pack;
    if (!m_states.packOpen() || pack.Count <= 1 || !m_binding.hasCurrentEntry())
        return;
    const int index = pack.SelIndex;
    m_history.push(
        new RemoveStep(m_history.edits(), index, pack.Items.at(index), m_binding.rowOf(index)));
}

void EntryCommands::pickPicture()
{
    if (!m_binding.hasCurrentEntry())
        return;
    const SmilePack &pack = m_context.pack;
    // Pictures mostly lie in or below the pack folder: the dialog starts there.
    const std::optional<FileDialog::Choice> choice
        = m_context.desktop.fileDialog->showOpen(m_context.window,
            { PictureFilter, m_context.texts.text(UiText::AllPicturesFilter).arg(PicturePatterns) },
            pack.PackDir);
    if (!choice)
        return;
    const SmileItem &before = pack.Items.at(pack.SelIndex);
    const SmileItem after
        = editedItem(before, EntryField::Path, packPicturePath(pack.PackDir, choice->fileName));
    // A pick is one step of its own, not typing into the path box.
    if (!(after == before))
        m_history.push(new EntryStep(m_history.edits(), pack.SelIndex, before, after));
}

void EntryCommands::addPictures()
{
    if (!m_states.packOpen())
        return;
    const std::optional<QStringList> files
        = m_context.desktop.fileDialog->showOpenMany(m_context.window,
            { m_context.texts.text(UiText::AllPicturesFilter).arg(PicturePatterns), PictureFilter },
            m_context.pack.PackDir);
    if (files)
        addPictureFiles(*files);
}

void EntryCommands::addPictureFiles(const QStringList &files)
{
    if (!m_states.packOpen() || files.isEmpty())
        return;
    const SmilePack &pack = m_context.pack;
    const PictureAddition addition = newPictureEntries(pack, files);
    const int added = int(addition.entries.size());
    if (added > 0) {
        const int first = int(addition.firstNew);
        QList<EntryRow> rows;
        rows.reserve(added);
        // Each row numbered by the count once its entry was in, as Add numbers one.
        for (int k = 0; k < added; ++k)
            rows.append({ first + k + 1, addition.entries.at(k).PasteSmile });
        m_history.push(
            new InsertStep(m_history.edits(), first, addition.entries, rows, pack.SelIndex));
    }

    const UiTexts &texts = m_context.texts;
    QString message = texts.text(UiText::PicturesAdded).arg(added);
    QStringList skipped;
    for (const QStringList *names : { &addition.skipped, &addition.notFiles }) {
        for (const QString &file : *names)
            skipped.append(packPicturePath(pack.PackDir, file));
    }
    if (!skipped.isEmpty())
        message += u'\n' + texts.text(UiText::PicturesSkipped).arg(nameList(skipped));
    QStringList unreadable;
    for (const auto &entry : addition.unreadable)
        unreadable.append(packPicturePath(pack.PackDir, entry.first));
    if (!unreadable.isEmpty())
        message += u'\n' + texts.text(UiText::PicturesUnreadable).arg(nameList(unreadable));
    if (!addition.refused.isEmpty())
        message += u'\n' + texts.text(UiText::TooManySmileys);
    m_context.desktop.messageBox->show(m_context.window, message, MessageBox::Icon::Information);
}

void EntryCommands::moveUp()
{
    if (m_binding.hasCurrentEntry())
        moveEntry(m_context.pack.SelIndex, m_context.pack.SelIndex - 1);
}

void EntryCommands::moveDown()
{
    if (m_binding.hasCurrentEntry())
        moveEntry(m_context.pack.SelIndex, m_context.pack.SelIndex + 1);
}

void EntryCommands::moveEntry(int from, int to)
{
    const SmilePack &pack = m_context.pack;
    const int count = int(pack.entriesInUse());
    if (!m_states.packOpen() || from == to || from < 0 || to < 0 || from >= count || to >= count)
        return;
    m_history.push(new MoveStep(m_history.edits(), from, to));
}
