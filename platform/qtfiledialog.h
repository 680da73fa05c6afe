#pragma once

#include "filedialog.h"

class QtFileDialog final : public FileDialog
{
public:
    std::optional<Choice> showOpen(QWidget *parent, const QStringList &filters) override;
    std::optional<Choice> showSave(QWidget *parent, const QStringList &filters) override;
};
