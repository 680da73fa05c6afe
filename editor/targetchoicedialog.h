// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>
#include <optional>

class QCheckBox;
class UiTexts;
struct TargetProfile;

// «Проверить для…»: one check box per server, the chosen ones ticked.
class TargetChoiceDialog : public QDialog
{
    Q_OBJECT

public:
    TargetChoiceDialog(
        const QList<const TargetProfile *> &chosen, const UiTexts &texts, QWidget *parent);

    QList<const TargetProfile *> chosen() const;

    // Shown modally; nothing when it was cancelled.
    static std::optional<QList<const TargetProfile *>> ask(
        const QList<const TargetProfile *> &chosen, const UiTexts &texts, QWidget *parent);

private:
    QList<QCheckBox *> m_boxes; // in the table's order
};
