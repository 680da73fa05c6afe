#include "qtinstancelock.h"

#include <QDir>
#include <QStandardPaths>

QtInstanceLock::QtInstanceLock(const QString &name)
    : m_lock(defaultLockPath(name))
{
    // A lock held by a live process never goes stale by age: the editor may run for days.
    // A lock whose process is gone is still taken over (QLockFile checks the PID).
    m_lock.setStaleLockTime(0);
}

bool QtInstanceLock::tryAcquire()
{
    return m_lock.tryLock(0);
}

QString QtInstanceLock::defaultLockPath(const QString &name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(name + QLatin1String(".lock"));
}
