// SPDX-License-Identifier: GPL-3.0-or-later
#include "filecommands.h"

#include "clock.h"
#include "edithistory.h"
#include "editsteps.h"
#include "linesbox.h"
#include "messagebox.h"
#include "packbinding.h"
#include "packreader.h"
#include "packunpack.h"
#include "packwriter.h"
#include "picturecarry.h"
#include "smilepack.h"
#include "staging.h"
#include "uitexts.h"
#include "windowstates.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString PackFilter = u"Файл смайла (*.asl)"_s;
const QString PackSuffix = u"asl"_s;

// Nothing of the pack set aside may reach the next one: not its lines, its line ends, its
// encoding nor the header lines it named. Only what outlives a pack is kept.
void startAfresh(SmilePack &pack)
{
    SmilePack fresh;
    fresh.LangFile = pack.LangFile;
    fresh.PackTitle = pack.PackTitle;
    pack = std::move(fresh);
}

} // namespace

FileCommands::FileCommands(
    const EditorContext &context, PackBinding &binding, WindowStates &states, EditHistory &history)
    : m_context(context)
    , m_binding(binding)
    , m_states(states)
    , m_history(history)
{ }

bool FileCommands::maySetPackAside()
{
    if (m_history.isClean())
        return true;
    const UiTexts &texts = m_context.texts;
    const SmilePack &pack = m_context.pack;
    const QString name = pack.PackFile.isEmpty() ? texts.text(UiText::NewPackName) : pack.PackTitle;
    const MessageBox::Question question { texts.text(UiText::SaveQuestion).arg(name),
        texts.text(UiText::SaveAnswer), texts.text(UiText::DiscardAnswer),
        texts.text(UiText::CancelAnswer) };
    switch (m_context.desktop.messageBox->ask(m_context.window, question)) {
    case MessageBox::Answer::Save:
        return savePack();
    case MessageBox::Answer::Discard:
        return true;
    case MessageBox::Answer::Cancel:
        break;
    }
    return false;
}

void FileCommands::report(int errorNumber)
{
    if (errorNumber == ErrorNumber::Cancelled)
        return;
    m_context.desktop.messageBox->show(
        m_context.window, QString::number(errorNumber), MessageBox::Icon::None);
}

std::optional<FileDialog::Choice> FileCommands::askPackFile(bool save, const QString &title)
{
    FileDialog *dialog = m_context.desktop.fileDialog;
    QStringList filters { PackFilter };
    if (!save) {
        if (m_openArchive)
            filters.append(
                m_context.texts.text(UiText::ArchiveFilter).arg(u"*.zip *.tar.gz *.tgz"_s));
        dialog->setNextLook({ title, QString(), QString() });
        return dialog->showOpen(m_context.window, filters, QString());
    }
    dialog->setNextLook({ title, QString(), PackSuffix });
    std::optional<FileDialog::Choice> choice
        = dialog->showSave(m_context.window, filters, QString());
    // The dialog may not have given it (a desktop's own dialog need not).
    if (choice && !choice->fileTitle.isEmpty() && !choice->fileTitle.contains(u'.')
        && choice->fileName.endsWith(choice->fileTitle)) {
        choice->fileName += u'.' + PackSuffix;
        choice->fileTitle += u'.' + PackSuffix;
    }
    return choice;
}

void FileCommands::takeFileNames(SmilePack &pack, const FileDialog::Choice &choice)
{
    pack.PackFile = choice.fileName;
    pack.PackDir = choice.fileName.chopped(
        choice.fileName.endsWith(choice.fileTitle) ? choice.fileTitle.size() : 0);
    pack.PackTitle = choice.fileTitle;
    if (!pack.PackDir.endsWith(u'/'))
        pack.PackDir += u'/';
}

void FileCommands::openPack()
{
    if (!maySetPackAside())
        return;
    const std::optional<FileDialog::Choice> choice = askPackFile(false);
    if (choice && m_openArchive && isPackArchiveName(choice->fileName))
        m_openArchive(choice->fileName);
    else if (choice)
        loadPackFile(choice->fileName);
}

void FileCommands::openPackFile(const QString &fileName)
{
    if (maySetPackAside())
        loadPackFile(fileName);
}

PackError FileCommands::readForOpen(const QString &fileName, SmilePack &loaded, LoadResult &result)
{
    const QFileInfo info(fileName);
    takeFileNames(loaded, { info.absoluteFilePath(), info.fileName() });
    result = LoadPack(loaded);
    if (result.error)
        return { result.error.number, info.fileName() + u": "_s + result.error.description };
    // Without an entry there is no row 0 to show.
    if (result.rows.isEmpty())
        return { ErrorNumber::InvalidPropertyValue, info.fileName() + u": holds no entry"_s };
    return {};
}

PackError FileCommands::refusalOf(const QString &fileName)
{
    SmilePack loaded;
    LoadResult result;
    return readForOpen(fileName, loaded, result);
}

void FileCommands::loadPackFile(const QString &fileName)
{
    SmilePack loaded;
    LoadResult result;
    if (const PackError error = readForOpen(fileName, loaded, result)) {
        report(error.number);
        return;
    }
    loaded.LangFile = m_context.pack.LangFile;
    m_context.pack = std::move(loaded);
    showLoaded(result);
    m_history.restart();
}

void FileCommands::showLoaded(const LoadResult &result)
{
    SmilePack &pack = m_context.pack;
    m_binding.showRows(result.rows);
    // Every box takes the new pack's value: a field the file does not name is empty.
    m_binding.showHeader();
    // The entry boxes and the preview must show the new pack, also when entry 0 was current.
    pack.SelIndex = -1;
    m_states.ShowPack();
    if (result.leftOut > 0) {
        m_context.desktop.messageBox->show(m_context.window,
            m_context.texts.text(UiText::TooManyLoaded).arg(result.leftOut),
            MessageBox::Icon::Information);
    }
}

bool FileCommands::savePack()
{
    if (m_context.pack.PackFile.isEmpty())
        return savePackAs();
    return writePack();
}

bool FileCommands::savePackAs()
{
    const std::optional<FileDialog::Choice> choice = askPackFile(true);
    if (!choice)
        return false;
    std::unique_ptr<Staging> copies;
    if (!bringPictures(*choice, copies))
        return false;
    takeFileNames(m_context.pack, *choice);
    if (writePack())
        return true;
    // The pictures came for this pack: without it they go again.
    if (copies)
        copies->revert();
    return false;
}

bool FileCommands::bringPictures(const FileDialog::Choice &choice, std::unique_ptr<Staging> &copies)
{
    SmilePack named;
    takeFileNames(named, choice);
    const PicturesLeftBehind left = picturesLeftBehind(m_context.pack, named.PackDir);
    if (left.files.isEmpty())
        return true;
    const UiTexts &texts = m_context.texts;
    // One arg() for both: a folder's name may hold a "%2" of its own.
    const QString folder = QDir::toNativeSeparators(QFileInfo(choice.fileName).absolutePath());
    const MessageBox::Question question {
        texts.text(UiText::PicturesLeftBehind).arg(folder, QString::number(left.files.size())),
        texts.text(UiText::CopyAnswer), texts.text(UiText::KeepPathsAnswer),
        texts.text(UiText::CancelAnswer)
    };
    switch (m_context.desktop.messageBox->ask(m_context.window, question)) {
    case MessageBox::Answer::Save:
        break;
    case MessageBox::Answer::Discard:
        return true;
    case MessageBox::Answer::Cancel:
        return false;
    }
    copies = std::make_unique<Staging>(named.PackDir, u"pictures");
    if (const PackError error = carryPictures(left, named.PackDir, *copies)) {
        copies.reset();
        showLines(m_context, texts.text(UiText::CopyFailed).arg(error.number),
            failureLines(texts, error), true);
        return false;
    }
    return true;
}

bool FileCommands::writePack()
{
    if (const PackError error = SavePack(m_context.pack)) {
        report(error.number);
        return false;
    }
    m_history.setClean();
    m_states.setPackCaption();
    return true;
}

void FileCommands::newPack()
{
    if (!maySetPackAside())
        return;
    SmilePack &pack = m_context.pack;
    m_binding.clearEntries();
    // Empties the table and the file names.
    startAfresh(pack);
    pack.SelIndex = 0;
    pack.ResetItems();
    // The new pack's defaults, in its fields and its boxes alike, whatever they showed before.
    pack.Name = u"New Smile"_s;
    pack.Author = u"New Autor"_s;
    pack.Date = m_context.desktop.clock->today().toString(u"dd.MM.yy"_s);
    pack.SelectionSize = u"25,25"_s;
    pack.Version = u"1.0"_s;
    pack.ButtonSmiley = u"=)"_s;
    pack.Items[0] = newEntry();
    m_binding.showHeader();
    m_binding.refreshEntry();

    savePackAs();
    m_binding.appendRow({ pack.Count, pack.Items.at(pack.Count - 1).PasteSmile });
    m_binding.selectRow(0);
    m_states.enableSmileyMenu(true);
    m_states.ShowPack();
    // Saved or not, the new pack is as created.
    m_history.restart();
}

void FileCommands::closePack()
{
    if (!maySetPackAside())
        return;
    SmilePack &pack = m_context.pack;
    pack.EraseItems();
    // Empties the header and the file names; HidePack empties the entry boxes.
    startAfresh(pack);
    m_binding.showHeader();
    m_states.HidePack();
    m_history.restart();
}
