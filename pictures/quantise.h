// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

// A picture as indices into a palette of at most the colours asked for.
struct Palettised
{
    QList<QRgb> palette; // non-premultiplied, alpha kept
    QByteArray indices; // one byte per pixel, row after row
};

// The picture's own colours, when it has no more than maxColours.
std::optional<Palettised> exactPalette(const QImage &image, int maxColours);

// The picture's own colours when it has no more than maxColours, else libimagequant's
// palette of that many, dithered; nothing when the quantiser fails.
std::optional<Palettised> palettise(const QImage &image, int maxColours, QString &error);
