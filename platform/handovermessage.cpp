// SPDX-License-Identifier: GPL-3.0-or-later
#include "handovermessage.h"

#include <QDir>
#include <QStringDecoder>

namespace HandOverMessage {

namespace {

bool isSendable(const QString &fileName)
{
    return fileName.isEmpty()
        || (QDir::isAbsolutePath(fileName) && !fileName.contains(QChar(u'\0'))
            && !fileName.contains(u'\n'));
}

} // namespace

std::optional<QByteArray> encode(const QString &fileName)
{
    if (!isSendable(fileName))
        return std::nullopt;
    QByteArray message = fileName.toUtf8();
    if (message.size() > MaxFileNameBytes)
        return std::nullopt;
    message.append('\n');
    return message;
}

std::optional<QString> decode(const QByteArray &message)
{
    if (message.size() > MaxBytes || !message.endsWith('\n') || message.count('\n') != 1)
        return std::nullopt;
    // A mark at the start stays a character, so that it makes the name no full path.
    QStringDecoder utf8(QStringDecoder::Utf8,
        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString fileName = utf8.decode(QByteArrayView(message).chopped(1));
    if (utf8.hasError() || !isSendable(fileName))
        return std::nullopt;
    return fileName;
}

} // namespace HandOverMessage
