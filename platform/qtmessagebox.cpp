// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtmessagebox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

void QtMessageBox::show(QWidget *parent, const QString &text, Icon icon)
{
    QMessageBox box(icon == Icon::Information ? QMessageBox::Information : QMessageBox::NoIcon,
        QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
    // Texts may hold file names or what a file said; never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

MessageBox::Answer QtMessageBox::ask(QWidget *parent, const Question &question)
{
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), question.text,
        QMessageBox::NoButton, parent);
    QPushButton *save = box.addButton(question.save, QMessageBox::AcceptRole);
    // A question of two answers has no Discard.
    QPushButton *discard = question.discard.isEmpty()
        ? nullptr
        : box.addButton(question.discard, QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(question.cancel, QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return Answer::Save;
    if (discard && box.clickedButton() == discard)
        return Answer::Discard;
    return Answer::Cancel;
}

std::optional<int> QtMessageBox::choose(
    QWidget *parent, const QString &text, const QStringList &items)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::applicationName());
    dialog.setLabelText(text);
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    // The items are names from a file, and the text may hold one: never read as markup.
    for (QLabel *label : dialog.findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const auto *combo = dialog.findChild<QComboBox *>();
    const int index = combo ? combo->currentIndex() : int(items.indexOf(dialog.textValue()));
    if (index < 0 || index >= items.size())
        return std::nullopt;
    return index;
}
