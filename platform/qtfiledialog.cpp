#include "qtfiledialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

std::optional<FileDialog::Choice> run(
    QWidget *parent, const QStringList &filters, QFileDialog::AcceptMode mode)
{
    // No title, start folder or default suffix: the pack file dialog stores none.
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(
        mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString fileName = dialog.selectedFiles().constFirst();
    return FileDialog::Choice { fileName, QFileInfo(fileName).fileName() };
}

} // namespace

std::optional<FileDialog::Choice> QtFileDialog::showOpen(
    QWidget *parent, const QStringList &filters)
{
    return run(parent, filters, QFileDialog::AcceptOpen);
}

std::optional<FileDialog::Choice> QtFileDialog::showSave(
    QWidget *parent, const QStringList &filters)
{
    return run(parent, filters, QFileDialog::AcceptSave);
}
