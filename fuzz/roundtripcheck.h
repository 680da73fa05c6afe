// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

// Reads bytes as a pack, saves it, reads the saved bytes and saves again, and checks what the
// reader's rules promise for text the writer wrote. Returns what broke, or an empty string.
QString roundTripViolation(QByteArrayView bytes);
