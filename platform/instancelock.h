#pragma once

// Tells whether another instance of the program already runs.
class InstanceLock
{
public:
    virtual ~InstanceLock() = default;
    // True when this process is the only instance (and now holds the lock).
    virtual bool tryAcquire() = 0;
};
