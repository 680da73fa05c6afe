// SPDX-License-Identifier: GPL-3.0-or-later
#include "publishcommands.h"

#include "linesbox.h"

#include "contactsheet.h"
#include "entryrow.h"
#include "filecommands.h"
#include "messagebox.h"
#include "outputcheck.h"
#include "packbinding.h"
#include "packbundle.h"
#include "packunpack.h"
#include "sheetsaving.h"
#include "smilepack.h"
#include "uitexts.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

using namespace Qt::StringLiterals;

namespace {

// The chosen name with the ending of the chosen filter, unless it has one of endings already.
QString withEnding(const QString &fileName, const QString &ending, const QStringList &endings)
{
    for (const QString &known : endings) {
        if (fileName.endsWith(known, Qt::CaseInsensitive))
            return fileName;
    }
    return fileName + ending;
}

// "faces.tar.gz" beside it for "faces.tar.gz": the folder a user would unpack into.
QString proposedFolder(const QString &archive)
{
    const QFileInfo info(archive);
    QString name = info.fileName();
    for (const QString &ending : { u".tar.gz"_s, u".tgz"_s, u".zip"_s }) {
        if (name.endsWith(ending, Qt::CaseInsensitive) && name.size() > ending.size()) {
            name.chop(ending.size());
            break;
        }
    }
    return info.absoluteDir().filePath(name);
}

// The pack's problems in the interface's words, one a line, each entry named as its row in
// the list is. What was packed is the pack as saved, whose entries stand in the list's order;
// a moved entry's row keeps the number it was given.
QStringList problemLines(const UiTexts &texts, const BundleResult &result, const PackBinding &rows)
{
    QStringList lines;
    const ArchiveLimits limits;
    for (const BundleResult::Fault &fault : result.faults) {
        using Kind = ArchiveRefusal::Kind;
        if (fault.refused == Kind::TotalTooLarge) {
            lines.append(texts.text(UiText::ProblemTotalTooLarge)
                             .arg(QString::number(limits.maxTotalBytes)));
            continue;
        }
        if (fault.refused == Kind::TooMany) {
            lines.append(
                texts.text(UiText::ProblemTooMany).arg(QString::number(limits.maxEntries)));
            continue;
        }
        const int number
            = fault.entry < rows.rowCount() ? rows.rowOf(fault.entry).number : fault.entry + 1;
        if (fault.refused != Kind::None) {
            const QString text
                = texts.text(fault.refused == Kind::TooLarge ? UiText::ProblemTooLarge
                                                             : UiText::ProblemArchiveName);
            lines.append(text.arg(QString::number(fault.line), fault.path,
                QString::number(limits.maxEntryBytes), QString::number(number)));
            continue;
        }
        UiText id = UiText::ProblemMissing;
        if (fault.fault == PictureFault::NotRegularFile)
            id = UiText::ProblemNotRegularFile;
        else if (fault.fault == PictureFault::OutsideFolder)
            id = UiText::ProblemOutside;
        const QString text = texts.text(id);
        const QString line = QString::number(fault.line);
        // A language file of before the entry was named holds no "%3".
        lines.append(text.contains(u"%3"_s) ? text.arg(line, fault.path, QString::number(number))
                                            : text.arg(line, fault.path));
    }
    if (result.leftOut > 0)
        lines.append(
            texts.text(UiText::ProblemLeftOut)
                .arg(QString::number(result.leftOut), QString::number(SmilePack::MaxCount)));
    return lines;
}

// When writing out would lose a file of the user's (what a link points to, the pack or one
// of its pictures), says so in the interface's words, as the command would refuse it.
bool refusedOutput(const EditorContext &context, UiText failed, const QString &out)
{
    const OutputLoss loss = outputLoss(out, context.pack);
    if (loss == OutputLoss::None)
        return false;
    const UiTexts &texts = context.texts;
    showLines(context, texts.text(failed).arg(ErrorNumber::FileAccess),
        { texts.text(loss == OutputLoss::LinkTarget ? UiText::ReasonOutputLink
                                                    : UiText::ReasonOutputPacksOwn) },
        true);
    return true;
}

} // namespace

PublishCommands::PublishCommands(
    const EditorContext &context, FileCommands &files, const PackBinding &rows)
    : m_context(context)
    , m_files(files)
    , m_rows(rows)
{ }

void PublishCommands::bundlePack()
{
    if (!m_files.maySetPackAside())
        return;
    const QString packFile = m_context.pack.PackFile;
    // A new pack that was never saved has nothing on disk to pack.
    if (packFile.isEmpty() || !QFileInfo(packFile).isFile())
        return;
    const UiTexts &texts = m_context.texts;
    const QStringList filters { texts.text(UiText::BundleFilter).arg(u"ZIP"_s, u"*.zip"_s),
        texts.text(UiText::BundleFilter).arg(u"tar.gz"_s, u"*.tar.gz"_s) };
    const std::optional<FileDialog::Choice> choice = m_context.desktop.fileDialog->showSave(
        m_context.window, filters, QFileInfo(packFile).absolutePath());
    if (!choice)
        return;
    const QString archive = withEnding(choice->fileName,
        choice->filter == 1 ? u".tar.gz"_s : u".zip"_s, { u".zip"_s, u".tar.gz"_s, u".tgz"_s });
    if (refusedOutput(m_context, UiText::BundleFailed, archive))
        return;
    const BundleResult result = ::bundlePack(packFile, archive);
    if (!result.problems.isEmpty())
        showLines(m_context, texts.text(UiText::BundleRefused), problemLines(texts, result, m_rows),
            true);
    else if (result.error)
        showLines(m_context, texts.text(UiText::BundleFailed).arg(result.error.number),
            failureLines(m_context.texts, result.error), true);
    else
        m_context.desktop.messageBox->show(m_context.window,
            texts.text(UiText::BundleDone).arg(archive), MessageBox::Icon::Information);
}

void PublishCommands::openArchive(const QString &archive)
{
    if (m_files.maySetPackAside())
        unpackAndOpen(archive);
}

void PublishCommands::unpackAndOpen(const QString &archive)
{
    const UiTexts &texts = m_context.texts;
    FileDialog *dialog = m_context.desktop.fileDialog;
    dialog->setNextLook({ texts.text(UiText::UnpackFolderTitle), QString(), QString() });
    const std::optional<QString> folder
        = dialog->showFolder(m_context.window, proposedFolder(archive));
    if (!folder)
        return;
    // Refused while still staged, so that a pack the window would not open is never unpacked.
    const UnpackCheck opens = &FileCommands::refusalOf;
    UnpackResult result = unpackPack(archive, *folder, QString(), {}, opens);
    if (result.error && !result.packs.isEmpty()) {
        // Several packs: the one chosen, as the tool's --pack picks it.
        const std::optional<int> chosen = m_context.desktop.messageBox->choose(
            m_context.window, texts.text(UiText::UnpackWhichPack), result.packs);
        if (!chosen)
            return;
        result = unpackPack(archive, *folder, result.packs.at(*chosen), {}, opens);
    }
    if (result.packRefused) {
        showLines(m_context, texts.text(UiText::UnpackPackRefused).arg(result.error.number),
            result.error.number == ErrorNumber::InvalidPropertyValue
                ? failureLines(texts, result.error, UiText::ReasonNoEntry)
                : failureLines(texts, result.error),
            true, result.leftAlone);
        return;
    }
    if (result.error) {
        showLines(m_context, texts.text(UiText::UnpackFailed).arg(result.error.number),
            result.noPack ? failureLines(texts, result.error, UiText::ReasonNoPack)
                          : failureLines(texts, result.error),
            true, result.leftAlone);
        return;
    }
    m_files.loadPackFile(result.packFile);
    showLeftAlone(m_context, result.leftAlone);
}

void PublishCommands::saveSheet(QWidget *over, bool withHidden)
{
    // One sheet at a time; its progress dialog keeps the windows from asking for another.
    if (m_sheet)
        return;
    const UiTexts &texts = m_context.texts;
    const QStringList filters { texts.text(UiText::SheetPictureFilter),
        texts.text(UiText::SheetPageFilter) };
    const std::optional<FileDialog::Choice> choice
        = m_context.desktop.fileDialog->showSave(m_context.window, filters, QString());
    if (!choice)
        return;
    const QString out = withEnding(choice->fileName, choice->filter == 1 ? u".html"_s : u".png"_s,
        { u".png"_s, u".html"_s, u".htm"_s });
    if (refusedOutput(m_context, UiText::SheetFailed, out))
        return;
    m_sheet = new SheetSaving(m_context, over, out, withHidden);
}
