// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "animation.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <optional>

// One reader and one writer per format; readAnimation and writeAnimation choose among them.
AnimationRead readGif(QByteArrayView bytes, const AnimationLimits &limits);
AnimationRead readPng(QByteArrayView bytes, const AnimationLimits &limits);
AnimationRead readWebp(QByteArrayView bytes, const AnimationLimits &limits);
// JPEG and BMP, one frame each, through Qt's own image readers.
AnimationRead readWithQt(
    QByteArrayView bytes, const AnimationLimits &limits, QLatin1StringView type);

std::optional<QByteArray> writeGif(
    const Animation &animation, const EncodeOptions &options, QString &error);
std::optional<QByteArray> writePng(
    const Animation &animation, const EncodeOptions &options, QString &error);
std::optional<QByteArray> writeWebp(
    const Animation &animation, const EncodeOptions &options, QString &error);

// Every frame of an animation to write is a canvas-sized ARGB32 picture.
QString checkFramesToWrite(const Animation &animation);
