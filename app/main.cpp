#include "desktop.h"
#include "frm_main.h"
#include "langfile.h"
#include "qtfiledialog.h"
#include "qtinstancelock.h"
#include "qtmessagebox.h"
#include "qturlopener.h"
#include "systemclock.h"

#include <QApplication>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Grinwright"_s);
    QApplication::setApplicationVersion(QStringLiteral(GRINWRIGHT_VERSION));
    QApplication::setDesktopFileName(u"grinwright"_s);

    // A second start ends at once and silently; the running instance is not told.
    QtInstanceLock instanceLock(u"grinwright"_s);
    if (!instanceLock.tryAcquire())
        return 0;

    QtFileDialog fileDialog;
    QtMessageBox messageBox;
    QtUrlOpener urlOpener;
    SystemClock clock;
    const Desktop desktop { &fileDialog, &messageBox, &urlOpener, &clock };

    frm_Main window(desktop, langFilePath(QCoreApplication::applicationDirPath()));
    window.show();
    return app.exec();
}
