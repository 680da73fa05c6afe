#pragma once

#include <QString>
#include <QStringList>
#include <optional>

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

    virtual ~FileDialog() = default;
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
    // A folder to put files in, existing or to be made, proposed as given; nullopt when
    // cancelled.
    virtual std::optional<QString> showFolder(QWidget *parent, const QString &proposed) = 0;
};
