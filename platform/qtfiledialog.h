// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filedialog.h"

// Starts where asked, else in the folder of the file last chosen during this run.
class QtFileDialog final : public FileDialog
{
public:
    std::optional<Choice> showOpen(
        QWidget *parent, const QStringList &filters, const QString &startFolder) override;
    std::optional<QStringList> showOpenMany(
        QWidget *parent, const QStringList &filters, const QString &startFolder) override;
    std::optional<Choice> showSave(
        QWidget *parent, const QStringList &filters, const QString &startFolder) override;
    std::optional<QString> showFolder(QWidget *parent, const QString &proposed) override;

private:
    std::optional<Choice> run(
        QWidget *parent, const QStringList &filters, const QString &startFolder, bool save);

    QString m_lastFolder;
};
