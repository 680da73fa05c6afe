// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class UiTexts;

// The pictures of the pack's folder that no entry names, with the offer to add them: all are
// selected at first; Add takes the selected ones.
class UnusedPicturesDialog : public QDialog
{
    Q_OBJECT

public:
    // files by full name; shown relative to packDir.
    UnusedPicturesDialog(
        const QStringList &files, const QString &packDir, const UiTexts &texts, QWidget *parent);

signals:
    void addWanted(const QStringList &files);

private:
    void addSelected();

    const QStringList m_files;
    QListWidget *const m_list;
};
