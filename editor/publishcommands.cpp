#include "publishcommands.h"

#include "linesbox.h"

#include "filecommands.h"
#include "messagebox.h"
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

// The pack's problems in the interface's words, one a line.
QStringList problemLines(const UiTexts &texts, const BundleResult &result)
{
    QStringList lines;
    for (const BundleResult::Fault &fault : result.faults) {
        UiText text = UiText::ProblemMissing;
        if (fault.fault == PictureFault::NotRegularFile)
            text = UiText::ProblemNotRegularFile;
        else if (fault.fault == PictureFault::OutsideFolder)
            text = UiText::ProblemOutside;
        lines.append(texts.text(text).arg(QString::number(fault.line), fault.path));
    }
    if (result.leftOut > 0)
        lines.append(
            texts.text(UiText::ProblemLeftOut)
                .arg(QString::number(result.leftOut), QString::number(SmilePack::MaxCount)));
    return lines;
}

} // namespace

PublishCommands::PublishCommands(const EditorContext &context, FileCommands &files)
    : m_context(context)
    , m_files(files)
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
    const BundleResult result = ::bundlePack(packFile, archive);
    if (!result.problems.isEmpty())
        showLines(m_context, texts.text(UiText::BundleRefused), problemLines(texts, result), true);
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
    const std::optional<QString> folder
        = m_context.desktop.fileDialog->showFolder(m_context.window, proposedFolder(archive));
    if (!folder)
        return;
    const UnpackResult result = unpackPack(archive, *folder);
    if (result.error) {
        showLines(m_context, m_context.texts.text(UiText::UnpackFailed).arg(result.error.number),
            failureLines(m_context.texts, result.error), true);
        return;
    }
    m_files.loadPackFile(result.packFile);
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
    m_sheet = new SheetSaving(m_context, over, out, withHidden);
}
