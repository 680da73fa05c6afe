#include "qtmessagebox.h"

#include <QCoreApplication>
#include <QMessageBox>

void QtMessageBox::show(QWidget *parent, const QString &text, Icon icon)
{
    QMessageBox box(icon == Icon::Information ? QMessageBox::Information : QMessageBox::NoIcon,
        QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.exec();
}
