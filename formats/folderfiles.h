// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The regular files in and below folder, links left out, relative with "/" between folders,
// sorted; false when there are more than maxFiles (files then holds none).
bool listFilesBelow(const QString &folder, qint64 maxFiles, QStringList &files);
