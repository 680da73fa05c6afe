#pragma once

#include "messagebox.h"

class QtMessageBox final : public MessageBox
{
public:
    void show(QWidget *parent, const QString &text, Icon icon) override;
};
