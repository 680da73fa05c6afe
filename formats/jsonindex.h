// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QJsonDocument>
#include <QString>

// An index file of JSON, read on the rule every index reader keeps: nothing nested deeper than
// MaxIndexDepth (Qt's parser alone stops only at 1,024 levels). On failure returns false with
// a one-line reason in error.
bool readJsonIndex(QByteArrayView bytes, QJsonDocument &document, QString &error);
