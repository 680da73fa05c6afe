// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class QWidget;

// The common file dialog: Open or Save with a list of name filters ("Файл смайла (*.asl)").
class FileDialog
{
public:
    struct Choice
    {
        QString fileName; // full name, folder and file
        QString fileTitle; // the file's name without its folder
        int filter = 0; // index of the filter the user chose, where the dialog offered several
    };

    // How the next dialog looks, where a command says more than the filters: its title, the
    // file name it suggests and the ending (without its dot) a Save dialog gives a name typed
    // without one. Used by that one dialog only.
    struct Look
    {
        QString title;
        QString fileName;
        QString defaultSuffix {};
    };

    virtual ~FileDialog() = default;
    void setNextLook(Look look) { m_next = std::move(look); }
    // nullopt when the user cancels (error 32755, silent). An empty startFolder leaves the
    // choice of folder to the dialog.
    virtual std::optional<Choice> showOpen(
        QWidget *parent, const QStringList &filters, const QString &startFolder)
        = 0;
    // Open with several files allowed, in the order chosen; nullopt when cancelled.
    virtual std::optional<QStringList> showOpenMany(
        QWidget *parent, const QStringList &filters, const QString &startFolder)
        = 0;
    virtual std::optional<Choice> showSave(
        QWidget *parent, const QStringList &filters, const QString &startFolder)
        = 0;
    // A folder to put files in, existing or to be made, proposed as given (Enter takes it as it
    // stands); the next look's title names the step. nullopt when cancelled.
    virtual std::optional<QString> showFolder(QWidget *parent, const QString &proposed) = 0;

protected:
    Look takeNextLook() { return std::exchange(m_next, Look {}); }

private:
    Look m_next;
};
