#pragma once

#include "clock.h"

class SystemClock final : public Clock
{
public:
    QDate today() const override { return QDate::currentDate(); }
};
