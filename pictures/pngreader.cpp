// SPDX-License-Identifier: GPL-3.0-or-later
// Each frame goes through libpng as a PNG of its own; the animation's chunks are split and
// the frames composed here.
#include "animationlimits.h"
#include "apngchunks.h"
#include "codecs.h"

#include <QPainter>
#include <climits>
#include <cstring>
#include <png.h>

using namespace Qt::StringLiterals;

namespace {

// libpng's simplified reading keeps its errors in the image's message instead of printing.
QImage decodePng(QByteArrayView stream, quint32 width, quint32 height, QString &error)
{
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, stream.data(), size_t(stream.size()))) {
        error = QString::fromLatin1(png.message);
        return {};
    }
    // The header read was checked against the limits; libpng must not read another.
    if (png.width != width || png.height != height) {
        png_image_free(&png);
        error = u"the header changed"_s;
        return {};
    }
    // QImage::Format_ARGB32 is a 32-bit word per pixel, so its byte order is the machine's.
    png.format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage image(int(width), int(height), QImage::Format_ARGB32);
    if (image.isNull()) {
        png_image_free(&png);
        error = u"no memory for the frame"_s;
        return {};
    }
    if (!png_image_finish_read(
            &png, nullptr, image.bits(), png_int_32(image.bytesPerLine()), nullptr)) {
        error = QString::fromLatin1(png.message);
        png_image_free(&png);
        return {};
    }
    png_image_free(&png);
    return image;
}

// A frame that replaces its area is copied as it stands, its values exactly as decoded, with
// no painter between that might go through premultiplied alpha.
void replaceRect(QImage &canvas, QPoint at, const QImage &image)
{
    const size_t row = size_t(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(
            canvas.scanLine(at.y() + y) + qsizetype(at.x()) * 4, image.constScanLine(y), row);
}

void clearRect(QImage &canvas, const QRect &rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(canvas.scanLine(y));
        std::fill(line + rect.left(), line + rect.right() + 1, 0u);
    }
}

int delayOf(const ApngFrameControl &control)
{
    const int denominator = control.delayDenominator == 0 ? 100 : control.delayDenominator;
    return int((qint64(control.delayNumerator) * 1000 + denominator / 2) / denominator);
}

AnimationRead readFrames(const PngLayout &layout, FrameBudget &budget)
{
    if (const QString error = budget.checkAnnouncedFrames(layout.frames.size()); !error.isEmpty())
        return { std::nullopt, error };
    Animation animation;
    animation.canvas = QSize(int(layout.width), int(layout.height));
    animation.type = "png"_L1;
    animation.loops = int(std::min<quint32>(layout.plays, INT_MAX));
    QImage canvas(animation.canvas, QImage::Format_ARGB32);
    if (canvas.isNull())
        return { std::nullopt, u"PNG: no memory for the canvas"_s };
    canvas.fill(0);
    for (qsizetype i = 0; i < layout.frames.size(); ++i) {
        const ApngFrame &frame = layout.frames.at(i);
        const ApngFrameControl &control = frame.control;
        if (const QString error = budget.checkNextFrame(control.width, control.height);
            !error.isEmpty())
            return { std::nullopt, error };
        QString why;
        const QImage image
            = decodePng(frameStream(layout, frame), control.width, control.height, why);
        if (image.isNull())
            return { std::nullopt,
                u"PNG: frame %1 is damaged (%2)"_s.arg(QString::number(i + 1), why) };

        const QRect rect(int(control.x), int(control.y), int(control.width), int(control.height));
        // A first frame cannot go back to what was before it: there was nothing.
        const int dispose = (i == 0 && control.dispose == 2) ? 1 : control.dispose;
        const QImage before = dispose == 2 ? canvas.copy(rect) : QImage();
        if (control.blend == 0) {
            replaceRect(canvas, rect.topLeft(), image);
        } else {
            QPainter painter(&canvas);
            painter.drawImage(rect.topLeft(), image);
        }
        animation.frames.append({ canvas.copy(), delayOf(control) });
        if (dispose == 1) {
            clearRect(canvas, rect);
        } else if (dispose == 2) {
            replaceRect(canvas, rect.topLeft(), before);
        }
    }
    return { std::move(animation), {} };
}

} // namespace

AnimationRead readPng(QByteArrayView bytes, const AnimationLimits &limits)
{
    const PngLayout layout = splitPng(bytes, limits.maxFrames);
    if (!layout.error.isEmpty())
        return { std::nullopt, layout.error };
    FrameBudget budget(limits, "PNG"_L1);
    if (const QString error = budget.checkCanvas(layout.width, layout.height); !error.isEmpty())
        return { std::nullopt, error };
    if (layout.animated)
        return readFrames(layout, budget);

    if (const QString error = budget.checkNextFrame(layout.width, layout.height); !error.isEmpty())
        return { std::nullopt, error };
    QString why;
    QImage image = decodePng(bytes, layout.width, layout.height, why);
    if (image.isNull())
        return { std::nullopt, u"PNG: damaged (%1)"_s.arg(why) };
    Animation animation;
    animation.canvas = image.size();
    animation.type = "png"_L1;
    animation.frames.append({ std::move(image), 0 });
    return { std::move(animation), {} };
}
