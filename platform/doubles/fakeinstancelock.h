#pragma once

#include "../instancelock.h"

class FakeInstanceLock final : public InstanceLock
{
public:
    explicit FakeInstanceLock(bool otherRunning)
        : m_otherRunning(otherRunning)
    { }
    bool tryAcquire() override { return !m_otherRunning; }

private:
    bool m_otherRunning;
};
