// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "singleinstance.h"

#include <QStringList>

// Either the running editor, to which a test hands files as later starts would, or a start that
// finds another editor running and records what it handed over.
class FakeSingleInstance final : public SingleInstance
{
public:
    explicit FakeSingleInstance(bool otherRunning)
        : m_otherRunning(otherRunning)
    { }

    bool claim(const QString &fileName) override
    {
        if (m_otherRunning)
            handedOver.append(fileName);
        return !m_otherRunning;
    }

    void handOver(const QString &fileName) { emit fileHandedOver(fileName); }

    QStringList handedOver;

private:
    bool m_otherRunning;
};
