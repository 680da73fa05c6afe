#include "qtmessagebox.h"

#include <QCoreApplication>
#include <QMessageBox>

void QtMessageBox::show(QWidget *parent, const QString &text, Icon icon)
{
    QMessageBox box(icon == Icon::Information ? QMessageBox::Information : QMessageBox::NoIcon,
        QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
    // Texts may hold file names or what a file said; never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
