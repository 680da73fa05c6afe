#include "titlelog.h"

#include <QFile>
#include <QWidget>
#include <QWindow>

namespace {

void append(const QString &fileName, const QString &title)
{
    QFile file(fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(title.toUtf8() + '\n');
}

// The caption as the window system shows it: the title's "[*]" stands for the unsaved mark.
QString shownTitle(QWidget *window)
{
    if (const QWindow *handle = window->windowHandle())
        return handle->title();
    return QString(window->windowTitle()).replace(QLatin1StringView("[*]"), QString());
}

} // namespace

void logWindowTitles(QWidget *window, const QString &fileName)
{
    append(fileName, shownTitle(window));
    QObject::connect(window, &QWidget::windowTitleChanged, window,
        [window, fileName] { append(fileName, shownTitle(window)); });
}
