// SPDX-License-Identifier: GPL-3.0-or-later
#include "animation.h"

qint64 Animation::totalMs() const
{
    qint64 total = 0;
    for (const AnimationFrame &frame : frames)
        total += frame.delayMs;
    return total;
}
