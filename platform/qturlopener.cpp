// SPDX-License-Identifier: GPL-3.0-or-later
#include "qturlopener.h"

#include <QDesktopServices>

void QtUrlOpener::open(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}
