// SPDX-License-Identifier: GPL-3.0-or-later
#include "textout.h"

#include <QIODevice>
#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

QString escapeControls(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    for (QChar c : text) {
        if (!isControl(c.unicode())) {
            shown.append(c);
            continue;
        }
        shown.append(u"\\x"_s);
        shown.append(QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0'));
    }
    return shown;
}

bool writeRaw(QTextStream &out, QByteArrayView bytes)
{
    out.flush();
    QIODevice *device = out.device();
    if (out.status() != QTextStream::Ok || !device
        || device->write(bytes.data(), bytes.size()) != bytes.size()) {
        out.setStatus(QTextStream::WriteFailed);
        return false;
    }
    return true;
}

PackError writeToStandardOutput(QByteArrayView bytes, QTextStream &out)
{
    errno = 0;
    if (writeRaw(out, bytes))
        return {};
    const int error = errno;
    if (error == ENOSPC)
        return { ErrorNumber::DiskFull, u"disk full"_s };
    return { ErrorNumber::FileAccess,
        u"writing failed: "_s + QString::fromLocal8Bit(std::strerror(error)) };
}
