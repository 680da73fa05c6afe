#pragma once

#include <QString>

// The language file's path: the executable's folder joined with "Lang.ini".
QString langFilePath(const QString &executableDir);
