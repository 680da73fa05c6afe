// SPDX-License-Identifier: GPL-3.0-or-later
#include "goonbuttons.h"

#include "uitexts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

QDialogButtonBox *goOnButtons(QDialog *dialog, const UiTexts &texts)
{
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *ok
        = buttons->addButton(texts.text(UiText::GoOnAnswer), QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"cmd_GoOn"_s);
    ok->setDefault(true);
    buttons->addButton(texts.text(UiText::CancelAnswer), QDialogButtonBox::RejectRole)
        ->setObjectName(u"cmd_Cancel"_s);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
