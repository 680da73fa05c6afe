// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "messagebox.h"

class QtMessageBox final : public MessageBox
{
public:
    void show(QWidget *parent, const QString &text, Icon icon) override;
    Answer ask(QWidget *parent, const Question &question) override;
    std::optional<int> choose(
        QWidget *parent, const QString &text, const QStringList &items) override;
};
