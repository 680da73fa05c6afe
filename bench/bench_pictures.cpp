// SPDX-License-Identifier: GPL-3.0-or-later
// The picture library's readers and writers on one animation, and the plain way of writing a
// GIF with the same libraries (each frame quantised on its own, written whole) beside it.
#include "animation.h"
#include "benchmain.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gif_lib.h>
#include <libimagequant.h>

using namespace Qt::StringLiterals;

namespace {

// Thirty frames of 128x128: a shaded ball moving over transparency, as animated smileys are.
const Animation &ball()
{
    static const Animation animation = [] {
        Animation made;
        made.canvas = QSize(128, 128);
        for (int i = 0; i < 30; ++i) {
            QImage frame(made.canvas, QImage::Format_ARGB32);
            frame.fill(0);
            QPainter painter(&frame);
            painter.setRenderHint(QPainter::Antialiasing);
            QLinearGradient shade(0, 0, 128, 128);
            shade.setColorAt(0, QColor::fromHsv(i * 12, 255, 255));
            shade.setColorAt(1, Qt::blue);
            painter.setBrush(shade);
            painter.drawEllipse(QPoint(54 + i % 10 * 2, 64), 50, 50);
            painter.end();
            made.frames.append({ frame, 40 });
        }
        return made;
    }();
    return animation;
}

int appendOutput(GifFileType *gif, const GifByteType *bytes, int size)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), size);
    return size;
}

// giflib and libimagequant used plainly: every frame quantised alone, written whole.
QByteArray plainGif(const Animation &animation)
{
    QByteArray bytes;
    int error = 0;
    GifFileType *gif = EGifOpen(&bytes, appendOutput, &error);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, animation.canvas.width(), animation.canvas.height(), 8, 0, nullptr);
    for (const AnimationFrame &frame : animation.frames) {
        const QImage rgba = frame.image.convertToFormat(QImage::Format_RGBA8888);
        liq_attr *attr = liq_attr_create();
        liq_image *image
            = liq_image_create_rgba(attr, rgba.constBits(), rgba.width(), rgba.height(), 0);
        liq_result *result = nullptr;
        if (liq_image_quantize(image, attr, &result) != LIQ_OK)
            qFatal("the quantiser failed");
        QByteArray indices(qsizetype(rgba.width()) * rgba.height(), 0);
        liq_write_remapped_image(result, image, indices.data(), size_t(indices.size()));
        const liq_palette *palette = liq_get_palette(result);
        GifColorType colours[256] = {};
        int transparent = NO_TRANSPARENT_COLOR;
        for (unsigned i = 0; i < palette->count; ++i) {
            colours[i] = { palette->entries[i].r, palette->entries[i].g, palette->entries[i].b };
            if (palette->entries[i].a < 128 && transparent == NO_TRANSPARENT_COLOR)
                transparent = int(i);
        }
        ColorMapObject *map = GifMakeMapObject(256, colours);
        GraphicsControlBlock control {};
        control.DisposalMode = DISPOSE_BACKGROUND;
        control.DelayTime = frame.delayMs / 10;
        control.TransparentColor = transparent;
        GifByteType extension[4];
        EGifPutExtension(
            gif, GRAPHICS_EXT_FUNC_CODE, int(EGifGCBToExtension(&control, extension)), extension);
        EGifPutImageDesc(gif, 0, 0, rgba.width(), rgba.height(), false, map);
        for (int y = 0; y < rgba.height(); ++y) {
            EGifPutLine(gif,
                reinterpret_cast<GifPixelType *>(indices.data()) + qsizetype(y) * rgba.width(),
                rgba.width());
        }
        GifFreeMapObject(map);
        liq_result_destroy(result);
        liq_image_destroy(image);
        liq_attr_destroy(attr);
    }
    EGifCloseFile(gif, &error);
    return bytes;
}

void write(benchmark::State &state, QLatin1StringView type)
{
    const Animation &animation = ball();
    qsizetype size = 0;
    for (auto _ : state) {
        QString error;
        const std::optional<QByteArray> bytes = writeAnimation(animation, type, {}, error);
        if (!bytes) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        size = bytes->size();
    }
    state.counters["bytes"] = double(size);
}

void read(benchmark::State &state, QLatin1StringView type)
{
    QString error;
    const QByteArray bytes = writeAnimation(ball(), type, {}, error).value_or(QByteArray());
    for (auto _ : state) {
        const AnimationRead read = readAnimation(bytes);
        if (!read.animation || read.animation->frames.size() != ball().frames.size()) {
            state.SkipWithError("not read back whole");
            return;
        }
        benchmark::DoNotOptimize(read.animation->frames.constLast().image.constBits());
    }
}

void plainGifWrite(benchmark::State &state)
{
    qsizetype size = 0;
    for (auto _ : state)
        size = plainGif(ball()).size();
    state.counters["bytes"] = double(size);
}

void registerAll()
{
    for (const QLatin1StringView type : { "gif"_L1, "png"_L1, "webp"_L1 }) {
        benchmark::RegisterBenchmark(("write_" + type.toString().toStdString()).c_str(),
            [type](benchmark::State &state) { write(state, type); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("read_" + type.toString().toStdString()).c_str(),
            [type](benchmark::State &state) { read(state, type); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("write_gif_plain", plainGifWrite)->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv, registerAll, BenchWindows::Offscreen);
}
