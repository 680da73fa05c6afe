// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clock.h"

class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDate day)
        : m_day(day)
    { }
    QDate today() const override { return m_day; }

private:
    QDate m_day;
};
