// SPDX-License-Identifier: GPL-3.0-or-later
#include "unusedpicturesdialog.h"

#include "pictureentries.h"
#include "uitexts.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

UnusedPicturesDialog::UnusedPicturesDialog(
    const QStringList &files, const QString &packDir, const UiTexts &texts, QWidget *parent)
    : QDialog(parent)
    , m_files(files)
    , m_list(new QListWidget(this))
{
    setObjectName(u"dlg_Unused"_s);
    QString title = texts.text(UiText::UnusedPictures);
    if (title.endsWith(u'…'))
        title.chop(1);
    setWindowTitle(title);
    m_list->setObjectName(u"lst_Unused"_s);
    m_list->setAccessibleName(title);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setUniformItemSizes(true);
    for (const QString &file : files)
        m_list->addItem(packPicturePath(packDir, file));
    // Nothing is chosen for the user: one click must never add what was not asked for.

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *add
        = buttons->addButton(texts.text(UiText::AddAnswer), QDialogButtonBox::AcceptRole);
    add->setObjectName(u"cmd_UnusedAdd"_s);
    add->setEnabled(false);
    QPushButton *close
        = buttons->addButton(texts.text(UiText::CloseAnswer), QDialogButtonBox::RejectRole);
    close->setObjectName(u"cmd_UnusedClose"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &UnusedPicturesDialog::addSelected);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Nothing to add without a choice.
    connect(m_list, &QListWidget::itemSelectionChanged, this,
        [this, add] { add->setEnabled(!m_list->selectedItems().isEmpty()); });

    auto *column = new QVBoxLayout(this);
    column->addWidget(m_list);
    column->addWidget(buttons);
    resize(420, 360);
}

void UnusedPicturesDialog::addSelected()
{
    QStringList chosen;
    // In the order listed, not the order clicked.
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->isSelected())
            chosen.append(m_files.at(row));
    }
    accept();
    emit addWanted(chosen);
}
