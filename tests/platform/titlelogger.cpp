// Preloaded into an editor started by a test: appends each caption the main window takes to the
// file named by GRINWRIGHT_TEST_TITLE_LOG, which is how the test sees a separate process.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>
#include <QWindow>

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
            QFile file(m_fileName);
            if (file.open(QIODevice::WriteOnly | QIODevice::Append))
                file.write(shownTitle(static_cast<QWidget *>(watched)).toUtf8() + '\n');
        }
        return false;
    }

private:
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
