// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturetype.h"

#include <QFile>

using namespace Qt::StringLiterals;

QLatin1StringView pictureType(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(12);
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return "png"_L1;
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return "gif"_L1;
    if (head.startsWith("\xff\xd8\xff"))
        return "jpg"_L1;
    if (head.startsWith("BM"))
        return "bmp"_L1;
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return "webp"_L1;
    return {};
}
