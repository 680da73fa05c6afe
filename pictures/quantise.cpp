// SPDX-License-Identifier: GPL-3.0-or-later
#include "quantise.h"

#include <QHash>
#include <climits>
#include <libimagequant.h>
#include <memory>
#ifdef GRINWRIGHT_OPENMP
#include <omp.h>
#endif

using namespace Qt::StringLiterals;

// A picture of few colours keeps them exactly: no quantiser may move one.
std::optional<Palettised> exactPalette(const QImage &source, int maxColours)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    Palettised out;
    QHash<QRgb, uchar> index;
    out.indices.resize(qsizetype(image.width()) * image.height());
    auto *to = reinterpret_cast<uchar *>(out.indices.data());
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Every fully transparent pixel is one colour, whatever its hidden channels.
            const QRgb colour = qAlpha(line[x]) == 0 ? 0u : line[x];
            auto it = index.constFind(colour);
            if (it == index.constEnd()) {
                if (out.palette.size() == maxColours)
                    return std::nullopt;
                it = index.insert(colour, uchar(out.palette.size()));
                out.palette.append(colour);
            }
            *to++ = *it;
        }
    }
    return out;
}

namespace {

// libimagequant spreads its work over OpenMP threads, which spin waiting for cores that a busy
// machine gives to others: ten times slower here for pictures of a few thousand pixels. They
// are quantised on the thread that asks, which also keeps threads of our own from multiplying.
void quantiseOnThisThread()
{
#ifdef GRINWRIGHT_OPENMP
    omp_set_num_threads(1);
#endif
}

struct AttrDeleter
{
    void operator()(liq_attr *attr) const { liq_attr_destroy(attr); }
};
struct ImageDeleter
{
    void operator()(liq_image *image) const { liq_image_destroy(image); }
};
struct ResultDeleter
{
    void operator()(liq_result *result) const { liq_result_destroy(result); }
};

} // namespace

std::optional<Palettised> palettise(const QImage &source, int maxColours, QString &error)
{
    maxColours = std::clamp(maxColours, 2, 256);
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    if (auto exact = exactPalette(image, maxColours))
        return exact;

    quantiseOnThisThread();
    // libimagequant reads R, G, B, A bytes, rows without padding: RGBA8888 rows of four bytes
    // a pixel are that.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    std::unique_ptr<liq_attr, AttrDeleter> attr(liq_attr_create());
    if (!attr || liq_set_max_colors(attr.get(), maxColours) != LIQ_OK) {
        error = u"the quantiser does not start"_s;
        return std::nullopt;
    }
    std::unique_ptr<liq_image, ImageDeleter> input(
        liq_image_create_rgba(attr.get(), rgba.constBits(), rgba.width(), rgba.height(), 0));
    liq_result *made = nullptr;
    if (!input || liq_image_quantize(input.get(), attr.get(), &made) != LIQ_OK || !made) {
        error = u"the quantiser failed"_s;
        return std::nullopt;
    }
    std::unique_ptr<liq_result, ResultDeleter> result(made);
    Palettised out;
    out.indices.resize(qsizetype(rgba.width()) * rgba.height());
    if (liq_write_remapped_image(
            result.get(), input.get(), out.indices.data(), size_t(out.indices.size()))
        != LIQ_OK) {
        error = u"the quantiser failed"_s;
        return std::nullopt;
    }
    const liq_palette *palette = liq_get_palette(result.get());
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color &c = palette->entries[i];
        out.palette.append(qRgba(c.r, c.g, c.b, c.a));
    }
    return out;
}

SharedPalette::~SharedPalette()
{
    if (m_result)
        liq_result_destroy(m_result);
    if (m_attr)
        liq_attr_destroy(m_attr);
}

std::unique_ptr<SharedPalette> SharedPalette::make(
    const QList<QImage> &frames, int maxColours, QString &error)
{
    maxColours = std::clamp(maxColours, 2, 256);
    std::unique_ptr<SharedPalette> palette(new SharedPalette);
    palette->m_exact.insert(0u, 0);
    palette->m_colours.append(0u);
    for (const QImage &frame : frames) {
        for (int y = 0; y < frame.height() && !palette->m_exact.isEmpty(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb colour = qAlpha(line[x]) < 128 ? 0u : line[x];
                if (palette->m_exact.contains(colour))
                    continue;
                if (palette->m_colours.size() == maxColours) {
                    palette->m_exact.clear();
                    break;
                }
                palette->m_exact.insert(colour, uchar(palette->m_colours.size()));
                palette->m_colours.append(colour);
            }
        }
    }
    if (!palette->m_exact.isEmpty())
        return palette;

    palette->m_colours.clear();
    quantiseOnThisThread();
    palette->m_attr = liq_attr_create();
    liq_histogram *histogram = palette->m_attr ? liq_histogram_create(palette->m_attr) : nullptr;
    if (!histogram || liq_set_max_colors(palette->m_attr, maxColours) != LIQ_OK
        || liq_histogram_add_fixed_color(histogram, liq_color { 0, 0, 0, 0 }, 0) != LIQ_OK) {
        if (histogram)
            liq_histogram_destroy(histogram);
        error = u"the quantiser does not start"_s;
        return nullptr;
    }
    bool added = true;
    for (const QImage &frame : frames) {
        const QImage rgba = frame.convertToFormat(QImage::Format_RGBA8888);
        liq_image *image = liq_image_create_rgba(
            palette->m_attr, rgba.constBits(), rgba.width(), rgba.height(), 0);
        added = added && image
            && liq_histogram_add_image(histogram, palette->m_attr, image) == LIQ_OK;
        if (image)
            liq_image_destroy(image);
    }
    const bool made = added
        && liq_histogram_quantize(histogram, palette->m_attr, &palette->m_result) == LIQ_OK
        && palette->m_result;
    liq_histogram_destroy(histogram);
    if (!made) {
        error = u"the quantiser failed"_s;
        return nullptr;
    }
    const liq_palette *colours = liq_get_palette(palette->m_result);
    palette->m_transparent = -1;
    for (unsigned i = 0; i < colours->count; ++i) {
        const liq_color &c = colours->entries[i];
        if (c.a < 128 && palette->m_transparent < 0)
            palette->m_transparent = int(i);
        palette->m_colours.append(qRgba(c.r, c.g, c.b, c.a));
    }
    if (palette->m_transparent < 0) {
        error = u"the quantiser lost the transparent colour"_s;
        return nullptr;
    }
    return palette;
}

uchar SharedPalette::nearestShown(const uchar *rgba) const
{
    int best = m_transparent, bestDistance = INT_MAX;
    for (qsizetype i = 0; i < m_colours.size(); ++i) {
        const QRgb c = m_colours.at(i);
        if (qAlpha(c) < 128)
            continue;
        const int r = qRed(c) - rgba[0], g = qGreen(c) - rgba[1], b = qBlue(c) - rgba[2];
        if (r * r + g * g + b * b < bestDistance) {
            bestDistance = r * r + g * g + b * b;
            best = int(i);
        }
    }
    return uchar(best);
}

std::optional<QByteArray> SharedPalette::indices(const QImage &area) const
{
    QByteArray out(qsizetype(area.width()) * area.height(), 0);
    auto *to = reinterpret_cast<uchar *>(out.data());
    if (!m_exact.isEmpty()) {
        for (int y = 0; y < area.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(area.constScanLine(y));
            for (int x = 0; x < area.width(); ++x)
                *to++ = m_exact.value(qAlpha(line[x]) < 128 ? 0u : line[x], 0);
        }
        return out;
    }
    quantiseOnThisThread();
    const QImage rgba = area.convertToFormat(QImage::Format_RGBA8888);
    std::unique_ptr<liq_image, ImageDeleter> image(
        liq_image_create_rgba(m_attr, rgba.constBits(), rgba.width(), rgba.height(), 0));
    if (!image
        || liq_write_remapped_image(m_result, image.get(), out.data(), size_t(out.size()))
            != LIQ_OK)
        return std::nullopt;
    // Dithering must not make a shown pixel vanish, nor show one that is to stay transparent.
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar *line = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x, ++to) {
            const bool clear = line[x * 4 + 3] < 128;
            if (clear)
                *to = uchar(m_transparent);
            else if (qAlpha(m_colours.at(*to)) < 128)
                *to = nearestShown(line + x * 4);
        }
    }
    return out;
}
