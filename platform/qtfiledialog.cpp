#include "qtfiledialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

namespace {

// Qt's dialog keeps its history, last folder, sidebar and column widths in the user's
// QtProject.conf and reads them back in the next run; Qt has no switch for it. The editor
// remembers nothing between runs: the user scope of Qt's settings is pointed at a folder that
// cannot exist, so the dialog reads nothing and its writes fail unseen. The editor itself keeps
// no settings.
void rememberNothing()
{
    static const bool redirected = [] {
        for (const QSettings::Format format : { QSettings::NativeFormat, QSettings::IniFormat })
            QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
        return true;
    }();
    Q_UNUSED(redirected);
}

// A filter text wider than this is left to the list's own scrolling.
constexpr int WidestFilterList = 1200;

// The filter list as wide as its longest text, where the dialog is Qt's own: the dialog widens
// to hold it.
void showFiltersWhole(QFileDialog &dialog)
{
    for (QComboBox *combo : dialog.findChildren<QComboBox *>(QStringLiteral("fileTypeCombo"))) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        combo->setMinimumWidth(std::min(combo->sizeHint().width(), WidestFilterList));
    }
}

} // namespace

std::optional<FileDialog::Choice> QtFileDialog::run(
    QWidget *parent, const QStringList &filters, const QString &startFolder, bool save)
{
    // No default suffix, and no title unless the command gives one: the pack file dialog
    // stores none.
    rememberNothing();
    const Look look = takeNextLook();
    QFileDialog dialog(parent, look.title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    showFiltersWhole(dialog);
    const QString folder = startFolder.isEmpty() ? m_lastFolder : startFolder;
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (!look.fileName.isEmpty())
        dialog.selectFile(look.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QFileInfo chosen(dialog.selectedFiles().constFirst());
    m_lastFolder = chosen.absolutePath();
    return FileDialog::Choice { chosen.filePath(), chosen.fileName(),
        std::max(0, int(filters.indexOf(dialog.selectedNameFilter()))) };
}

std::optional<FileDialog::Choice> QtFileDialog::showOpen(
    QWidget *parent, const QStringList &filters, const QString &startFolder)
{
    return run(parent, filters, startFolder, false);
}

std::optional<FileDialog::Choice> QtFileDialog::showSave(
    QWidget *parent, const QStringList &filters, const QString &startFolder)
{
    return run(parent, filters, startFolder, true);
}

std::optional<QStringList> QtFileDialog::showOpenMany(
    QWidget *parent, const QStringList &filters, const QString &startFolder)
{
    rememberNothing();
    QFileDialog dialog(parent, takeNextLook().title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(filters);
    showFiltersWhole(dialog);
    const QString folder = startFolder.isEmpty() ? m_lastFolder : startFolder;
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    m_lastFolder = QFileInfo(files.constFirst()).absolutePath();
    return files;
}

std::optional<QString> QtFileDialog::showFolder(QWidget *parent, const QString &proposed)
{
    // A save dialog, so that a folder not made yet can be named; it is made by the caller.
    rememberNothing();
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QFileInfo info(proposed);
    dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    m_lastFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}
