#include "qturlopener.h"

#include <QDesktopServices>

void QtUrlOpener::open(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}
