#pragma once

#include "messagebox.h"

class QtMessageBox final : public MessageBox
{
public:
    void show(QWidget *parent, const QString &text, Icon icon) override;
    Answer ask(QWidget *parent, const Question &question) override;
};
