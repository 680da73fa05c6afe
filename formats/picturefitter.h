// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QSize>
#include <QString>
#include <functional>

struct TargetProfile;

// A picture brought within a server's limits, as the program that exports gives it: this
// library reads no pixels.
struct FittedFile
{
    enum class Outcome {
        Kept, // the file fits as it is
        Fitted, // bytes are the picture made to fit
        OverBytes, // no encoding came under the byte cap
        Refused, // it could not be read or written; reason says why
    };
    Outcome outcome = Outcome::Refused;
    QByteArray bytes;
    QString file; // set: the bytes made were put into this file, bytes left empty
    QLatin1StringView type; // by content: "png", "gif", "webp", ...
    QSize size;
    QString reason; // one line
};

// Called for each distinct picture of the export, several at once on worker threads.
using PictureFitter
    = std::function<FittedFile(const QString &picture, const TargetProfile &limits)>;
