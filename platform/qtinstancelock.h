#pragma once

#include "instancelock.h"

#include <QLockFile>
#include <QString>

// A lock file in the user's runtime folder (the temporary folder where there is none).
class QtInstanceLock final : public InstanceLock
{
public:
    explicit QtInstanceLock(const QString &name);
    bool tryAcquire() override;

    static QString defaultLockPath(const QString &name);

private:
    QLockFile m_lock;
};
