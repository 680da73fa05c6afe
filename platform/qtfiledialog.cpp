// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtfiledialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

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

// The folder a typed text names: "~" is the home folder, a relative name is taken from base.
QString typedFolder(const QString &text, const QString &base)
{
    QString path = text;
    if (path == u"~" || path.startsWith(u"~/"))
        path = QDir::homePath() + path.mid(1);
    return QDir::cleanPath(QDir(base).absoluteFilePath(path));
}

// The nearest folder that exists at or above path, to browse from.
QString existingFolderAt(QString path)
{
    while (!path.isEmpty() && !QFileInfo(path).isDir()) {
        const QString up = QFileInfo(path).absolutePath();
        if (up == path)
            break;
        path = up;
    }
    return path;
}

// Qt's own folder dialog takes only a folder that exists, and a Save dialog goes into the
// proposed folder on Enter instead of taking it: the folder is a box of its own, proposed
// whole, with a button that browses for another.
class FolderChooser final : public QDialog
{
public:
    FolderChooser(QWidget *parent, const QString &title, const QString &proposed)
        : QDialog(parent)
        , m_path(new QLineEdit(proposed, this))
        , m_base(QFileInfo(proposed).absolutePath())
    {
        setWindowTitle(title);
        setObjectName(u"dlg_Folder"_s);
        m_path->setObjectName(u"txt_Folder"_s);
        m_path->setAccessibleName(title);
        m_path->setMinimumWidth(m_path->fontMetrics().averageCharWidth() * 64);
        // The folder's own name selected, as a Save dialog selects the name it suggests.
        const qsizetype nameStart = proposed.lastIndexOf(u'/') + 1;
        m_path->setSelection(int(nameStart), int(proposed.size() - nameStart));
        auto *browse = new QToolButton(this);
        browse->setObjectName(u"cmd_Browse"_s);
        browse->setText(u"…"_s);
        browse->setAccessibleName(title);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
        ok->setDefault(true);
        auto *row = new QHBoxLayout;
        row->addWidget(m_path, 1);
        row->addWidget(browse);
        auto *column = new QVBoxLayout(this);
        column->addLayout(row);
        column->addWidget(buttons);
        connect(m_path, &QLineEdit::textChanged, ok,
            [ok](const QString &text) { ok->setEnabled(!text.isEmpty()); });
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(browse, &QToolButton::clicked, this, [this, title] { browseFor(title); });
    }

    QString folder() const { return typedFolder(m_path->text(), m_base); }

private:
    void browseFor(const QString &title)
    {
        QFileDialog dialog(this, title);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setDirectory(existingFolderAt(folder()));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            m_path->setText(dialog.selectedFiles().constFirst());
    }

    QLineEdit *const m_path;
    const QString m_base;
};

} // namespace

std::optional<FileDialog::Choice> QtFileDialog::run(
    QWidget *parent, const QStringList &filters, const QString &startFolder, bool save)
{
    // No title unless the command gives one: the pack file dialog stores none. The ending is
    // given here as well as by the command, so that the dialog asks before replacing the file
    // of the name with its ending.
    rememberNothing();
    const Look look = takeNextLook();
    QFileDialog dialog(parent, look.title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (save && !look.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(look.defaultSuffix);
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
    rememberNothing();
    FolderChooser dialog(parent, takeNextLook().title, proposed);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString chosen = dialog.folder();
    m_lastFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}
