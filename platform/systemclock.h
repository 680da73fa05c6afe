// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clock.h"

class SystemClock final : public Clock
{
public:
    QDate today() const override { return QDate::currentDate(); }
};
