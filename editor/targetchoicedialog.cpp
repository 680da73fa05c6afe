// SPDX-License-Identifier: GPL-3.0-or-later
#include "targetchoicedialog.h"

#include "goonbuttons.h"
#include "targetprofile.h"
#include "uitexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TargetChoiceDialog::TargetChoiceDialog(
    const QList<const TargetProfile *> &chosen, const UiTexts &texts, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frm_CheckFor"_s);
    setWindowTitle(texts.text(UiText::CheckForTitle));
    auto *layout = new QVBoxLayout(this);
    auto *lead = new QLabel(texts.text(UiText::CheckForLead), this);
    lead->setTextFormat(Qt::PlainText);
    layout->addWidget(lead);
    for (const TargetProfile &target : targetProfiles()) {
        // Server names are the same in every language.
        auto *box = new QCheckBox(QString(target.programName), this);
        box->setObjectName(u"chk_Target_"_s + target.name);
        box->setChecked(chosen.contains(&target));
        layout->addWidget(box);
        m_boxes.append(box);
    }
    auto *none = new QLabel(texts.text(UiText::CheckForNone), this);
    none->setTextFormat(Qt::PlainText);
    layout->addWidget(none);
    layout->addWidget(goOnButtons(this, texts));
}

QList<const TargetProfile *> TargetChoiceDialog::chosen() const
{
    QList<const TargetProfile *> chosen;
    const QList<TargetProfile> &table = targetProfiles();
    for (qsizetype i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes.at(i)->isChecked())
            chosen.append(&table.at(i));
    }
    return chosen;
}

std::optional<QList<const TargetProfile *>> TargetChoiceDialog::ask(
    const QList<const TargetProfile *> &chosen, const UiTexts &texts, QWidget *parent)
{
    TargetChoiceDialog dialog(chosen, texts, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}
