// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

struct liq_attr;
struct liq_result;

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

// One palette for every frame of an animation, so that the quantiser runs once rather than per
// frame: their own colours when few enough, else libimagequant's from all their pixels at once.
// Transparency always has its colour, which any pixel of alpha below half maps to.
class SharedPalette
{
public:
    // Frames of alpha 0 or 255 only.
    static std::unique_ptr<SharedPalette> make(
        const QList<QImage> &frames, int maxColours, QString &error);
    ~SharedPalette();

    const QList<QRgb> &colours() const { return m_colours; }
    int transparent() const { return m_transparent; }
    // A part of a frame as indices into colours(); nothing when the quantiser fails.
    std::optional<QByteArray> indices(const QImage &area) const;

private:
    SharedPalette() = default;
    uchar nearestShown(const uchar *rgba) const;

    QList<QRgb> m_colours;
    int m_transparent = 0;
    QHash<QRgb, uchar> m_exact; // empty: quantised
    liq_attr *m_attr = nullptr;
    liq_result *m_result = nullptr;
};
