// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"
#include "desktop.h"
#include "editorsession.h"
#include "langfile.h"
#include "qtfiledialog.h"
#include "qtmessagebox.h"
#include "qtsingleinstance.h"
#include "qturlopener.h"
#include "stocktranslations.h"
#include "systemclock.h"

#include <QApplication>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QStringList argumentList(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// Qt aborts the program when its platform finds no display; with neither a display nor a
// platform chosen there is none to find, so that is said plainly instead.
bool noDisplayToFind(int argc, char *argv[])
{
    for (const char *name : { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY" }) {
        if (!qEnvironmentVariableIsEmpty(name))
            return false;
    }
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView argument(argv[i]);
        if (argument == "-platform" || argument == "--platform" || argument.startsWith("-platform=")
            || argument.startsWith("--platform="))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(u"Grinwright"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(GRINWRIGHT_VERSION));

    // Read before there is a QApplication, which needs a display: help, version and arguments
    // that cannot be used are answered without one.
    const CommandLine line = readCommandLine(argumentList(argc, argv));
    switch (line.action) {
    case CommandLine::Action::ShowHelp:
    case CommandLine::Action::ShowVersion: {
        const QCoreApplication core(argc, argv);
        print(stdout,
            line.action == CommandLine::Action::ShowHelp ? commandLineHelp()
                                                         : commandLineVersion());
        return 0;
    }
    case CommandLine::Action::Fail:
        print(stderr, u"grinwright: %1\nTry 'grinwright --help'.\n"_s.arg(line.error));
        return 2;
    case CommandLine::Action::Edit:
        break;
    }

    if (noDisplayToFind(argc, argv)) {
        print(stderr, u"grinwright: No display to show the window on: DISPLAY is not set.\n"_s);
        return 1;
    }
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(GRINWRIGHT_APP_ID));

    QtSingleInstance instance;
    if (!instance.claim(line.packFile)) {
        if (instance.refusal().isEmpty())
            return 0;
        print(stderr, u"grinwright: %1\n"_s.arg(instance.refusal()));
        return 1;
    }

    QtFileDialog fileDialog;
    QtMessageBox messageBox;
    QtUrlOpener urlOpener;
    SystemClock clock;
    const Desktop desktop { &fileDialog, &messageBox, &urlOpener, &clock };

    const QString appDir = QCoreApplication::applicationDirPath();
    EditorSession session(desktop, &instance, findLangFile(langFileFolders(appDir)));
    installStockTranslations(&app, session.window().fileMenuCaption());
    session.start(line.packFile);
    return app.exec();
}
