// SPDX-License-Identifier: GPL-3.0-or-later
#include "quantise.h"

#include <QHash>
#include <libimagequant.h>
#include <memory>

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
