#include "titlelog.h"

#include <QFile>
#include <QWidget>

namespace {

void append(const QString &fileName, const QString &title)
{
    QFile file(fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(title.toUtf8() + '\n');
}

} // namespace

void logWindowTitles(QWidget *window, const QString &fileName)
{
    append(fileName, window->windowTitle());
    QObject::connect(window, &QWidget::windowTitleChanged, window,
        [fileName](const QString &title) { append(fileName, title); });
}
