// SPDX-License-Identifier: GPL-3.0-or-later
// GIF through giflib, one palette for all frames from libimagequant. A frame after the first holds
// only the area that changed, its unchanged pixels transparent: that is most of what keeps an
// animated GIF small.
#include "codecs.h"
#include "framedifference.h"
#include "quantise.h"

#include <gif_lib.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

int appendOutput(GifFileType *gif, const GifByteType *bytes, int size)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), size);
    return size;
}

// GIF has one transparent colour, no partial alpha: a pixel shows or it does not.
QImage binaryAlpha(const QImage &frame)
{
    QImage out = frame.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = qAlpha(line[x]) < 128 ? 0u : (line[x] | 0xff000000u);
    }
    return out;
}

// Whether a pixel shown in before is to be gone in after, which only clearing can do.
bool uncovers(const QImage &before, const QImage &after)
{
    for (int y = 0; y < after.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(before.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(after.constScanLine(y));
        for (int x = 0; x < after.width(); ++x) {
            if (a[x] != 0 && b[x] == 0)
                return true;
        }
    }
    return false;
}

// What a frame writes: its area, pixels the canvas already shows made transparent.
QImage frameArea(const QImage &frame, const QImage *shown, const QRect &area)
{
    QImage out = frame.copy(area);
    if (!shown)
        return out;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        const auto *old = reinterpret_cast<const QRgb *>(shown->constScanLine(y + area.top()));
        for (int x = 0; x < out.width(); ++x) {
            if (line[x] == old[x + area.left()])
                line[x] = 0;
        }
    }
    return out;
}

// Delays in hundredths of a second, each rounded at its end time, so that the whole
// animation keeps its length.
QList<int> centiseconds(const Animation &animation)
{
    QList<int> out;
    qint64 end = 0, written = 0;
    for (const AnimationFrame &frame : animation.frames) {
        end += frame.delayMs;
        const qint64 at = (end + 5) / 10;
        out.append(int(std::min<qint64>(at - written, 65535)));
        written += out.last();
    }
    return out;
}

struct GifCloser
{
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

class GifWriter
{
public:
    GifWriter(const Animation &animation, const EncodeOptions &options)
        : m_animation(animation)
        , m_options(options)
    { }

    std::optional<QByteArray> write(QString &error);

private:
    bool putLoops();
    bool putFrame(const QImage &area, QPoint at, int disposal, int delay, QString &error);

    const Animation &m_animation;
    const EncodeOptions &m_options;
    GifFileType *m_gif = nullptr;
    std::unique_ptr<SharedPalette> m_palette;
};

bool GifWriter::putLoops()
{
    const int plays = m_animation.loops;
    if (plays == 1)
        return true;
    // The count is of repeats after the first showing; 0 is for ever.
    const int repeats = plays <= 0 ? 0 : std::min(plays - 1, 65535);
    const GifByteType count[] = { 1, GifByteType(repeats & 0xff), GifByteType(repeats >> 8) };
    return EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK
        && EGifPutExtensionBlock(m_gif, 11, "NETSCAPE2.0") == GIF_OK
        && EGifPutExtensionBlock(m_gif, 3, count) == GIF_OK
        && EGifPutExtensionTrailer(m_gif) == GIF_OK;
}

bool GifWriter::putFrame(const QImage &area, QPoint at, int disposal, int delay, QString &error)
{
    const std::optional<QByteArray> indices = m_palette->indices(area);
    if (!indices) {
        error = u"the quantiser failed"_s;
        return false;
    }
    GraphicsControlBlock control {};
    control.DisposalMode = disposal;
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor = m_palette->transparent();
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR
        || EGifPutImageDesc(m_gif, at.x(), at.y(), area.width(), area.height(), false, nullptr)
            == GIF_ERROR) {
        error = u"GIF: %1"_s.arg(QString::fromLatin1(GifErrorString(m_gif->Error)));
        return false;
    }
    auto *rows = reinterpret_cast<GifPixelType *>(const_cast<char *>(indices->constData()));
    for (int y = 0; y < area.height(); ++y) {
        if (EGifPutLine(m_gif, rows + qsizetype(y) * area.width(), area.width()) == GIF_ERROR) {
            error = u"GIF: %1"_s.arg(QString::fromLatin1(GifErrorString(m_gif->Error)));
            return false;
        }
    }
    return true;
}

// The palette as giflib's colour table, of a size that is a power of two.
ColorMapObject *colourTable(const QList<QRgb> &palette)
{
    int bits = 1;
    while ((1 << bits) < palette.size())
        ++bits;
    QList<GifColorType> colours(1 << bits, GifColorType { 0, 0, 0 });
    for (qsizetype i = 0; i < palette.size(); ++i) {
        const QRgb c = palette.at(i);
        colours[i] = { GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c)) };
    }
    return GifMakeMapObject(1 << bits, colours.constData());
}

std::optional<QByteArray> GifWriter::write(QString &error)
{
    if (m_animation.canvas.width() > 65535 || m_animation.canvas.height() > 65535) {
        error = u"GIF: the canvas is past 65,535 pixels a side"_s;
        return std::nullopt;
    }
    QByteArray bytes;
    int status = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&bytes, appendOutput, &status));
    if (!gif) {
        error = u"GIF: %1"_s.arg(QString::fromLatin1(GifErrorString(status)));
        return std::nullopt;
    }
    m_gif = gif.get();
    EGifSetGifVersion(m_gif, true);
    const QSize canvas = m_animation.canvas;
    QList<QImage> frames;
    for (const AnimationFrame &frame : m_animation.frames)
        frames.append(binaryAlpha(frame.image));
    m_palette = SharedPalette::make(frames, m_options.maxColours, error);
    if (!m_palette)
        return std::nullopt;
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject *)> table(
        colourTable(m_palette->colours()), GifFreeMapObject);
    if (!table) {
        error = u"no memory for a colour table"_s;
        return std::nullopt;
    }
    if (EGifPutScreenDesc(m_gif, canvas.width(), canvas.height(), 8, 0, table.get()) == GIF_ERROR
        || (m_animation.animated() && !putLoops())) {
        error = u"GIF: %1"_s.arg(QString::fromLatin1(GifErrorString(m_gif->Error)));
        return std::nullopt;
    }

    const QList<int> delays = centiseconds(m_animation);
    const qsizetype count = m_animation.frames.size();
    QImage previous;
    for (qsizetype i = 0; i < count; ++i) {
        const QImage &current = frames.at(i);
        const QImage next = i + 1 < count ? frames.at(i + 1) : QImage();
        // A frame after which a shown pixel must go is written whole and cleared; else the
        // next frame draws over it.
        const bool cleared = !next.isNull() && uncovers(current, next);
        const bool whole = previous.isNull() || cleared;
        const QRect area = whole ? QRect(QPoint(0, 0), canvas) : changedArea(previous, current);
        const QImage pixels = frameArea(current, whole ? nullptr : &previous, area);
        const int disposal = cleared ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
        if (!putFrame(
                pixels, area.topLeft(), disposal, m_animation.animated() ? delays.at(i) : 0, error))
            return std::nullopt;
        previous = cleared ? QImage() : current;
    }
    gif.reset();
    return bytes;
}

} // namespace

std::optional<QByteArray> writeGif(
    const Animation &animation, const EncodeOptions &options, QString &error)
{
    return GifWriter(animation, options).write(error);
}
