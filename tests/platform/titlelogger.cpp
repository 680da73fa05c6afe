// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into an editor started by a test: appends each caption the main window takes, and
// each message box it shows, to the file named by GRINWRIGHT_TEST_TITLE_LOG, which is how the
// test sees a separate process. Each box is answered with Return.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// The caption as the window system shows it: the title's "[*]" stands for the unsaved mark.
QString shownTitle(const QWidget *window)
{
    if (const QWindow *handle = window->windowHandle())
        return handle->title();
    return QString(window->windowTitle()).replace(QLatin1StringView("[*]"), QString());
}

class TitleLogger : public QObject
{
public:
    TitleLogger(const QString &fileName, QObject *parent)
        : QObject(parent)
        , m_fileName(fileName)
    { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowTitleChange && watched->isWidgetType()
            && watched->objectName() == QLatin1StringView("frm_Main")) {
            log(shownTitle(static_cast<QWidget *>(watched)));
        } else if (event->type() == QEvent::Show && watched->isWidgetType()
            && watched->inherits("QMessageBox")) {
            // A box is logged, then answered with Return as a person would, once it is up.
            auto *box = static_cast<QWidget *>(watched);
            log(u"box: "_s + box->property("text").toString().replace(u'\n', u' '));
            QTimer::singleShot(100, box, [box] {
                QCoreApplication::postEvent(
                    box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
                QCoreApplication::postEvent(
                    box, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
            });
        }
        return false;
    }

private:
    void log(const QString &line) const
    {
        QFile file(m_fileName);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write(line.toUtf8() + '\n');
    }

    const QString m_fileName;
};

void installTitleLogger()
{
    const QString log = qEnvironmentVariable("GRINWRIGHT_TEST_TITLE_LOG");
    if (!log.isEmpty())
        QCoreApplication::instance()->installEventFilter(
            new TitleLogger(log, QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installTitleLogger)
