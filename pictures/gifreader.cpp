// SPDX-License-Identifier: GPL-3.0-or-later
// GIF frames are read one record at a time rather than slurped, so that each frame's size is
// weighed against the limits before its pixels are decoded.
#include "animationlimits.h"
#include "codecs.h"

#include <QList>
#include <cstring>
#include <gif_lib.h>

using namespace Qt::StringLiterals;

namespace {

struct Source
{
    QByteArrayView bytes;
    qsizetype at = 0;
};

int readSource(GifFileType *gif, GifByteType *into, int wanted)
{
    auto *source = static_cast<Source *>(gif->UserData);
    const qsizetype n = std::min<qsizetype>(wanted, source->bytes.size() - source->at);
    if (n <= 0)
        return 0;
    std::memcpy(into, source->bytes.data() + source->at, size_t(n));
    source->at += n;
    return int(n);
}

struct GifCloser
{
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// The state a frame leaves for the next: what its disposal restores or clears.
struct Disposal
{
    int mode = DISPOSAL_UNSPECIFIED;
    QRect rect;
    QImage before;
};

class GifReader
{
public:
    GifReader(GifFileType *gif, Source &source, const AnimationLimits &limits)
        : m_gif(gif)
        , m_source(source)
        , m_budget(limits, "GIF"_L1)
    { }

    AnimationRead read();

private:
    QString readFrame();
    QString readExtension();
    QString failed(const QString &what) const;

    GifFileType *m_gif;
    Source &m_source;
    FrameBudget m_budget;
    Animation m_animation;
    QImage m_canvas;
    GraphicsControlBlock m_control {};
    Disposal m_disposal;
    bool m_loopsGiven = false;
};

QString GifReader::failed(const QString &what) const
{
    return u"GIF: %1 (%2)"_s.arg(what, QString::fromLatin1(GifErrorString(m_gif->Error)));
}

AnimationRead GifReader::read()
{
    const QString canvasError = m_budget.checkCanvas(m_gif->SWidth, m_gif->SHeight);
    if (!canvasError.isEmpty())
        return { std::nullopt, canvasError };
    m_animation.canvas = QSize(m_gif->SWidth, m_gif->SHeight);
    m_animation.type = "gif"_L1;
    m_canvas = QImage(m_animation.canvas, QImage::Format_ARGB32);
    if (m_canvas.isNull())
        return { std::nullopt, u"GIF: no memory for the canvas"_s };
    m_canvas.fill(0);
    m_control.TransparentColor = NO_TRANSPARENT_COLOR;

    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(m_gif, &type) == GIF_ERROR) {
            // A file that simply stops after a whole frame is shown as far as it goes, as
            // browsers do; one that stops anywhere else is broken.
            if (!m_animation.frames.isEmpty() && m_source.at >= m_source.bytes.size())
                break;
            return { std::nullopt,
                failed(u"damaged after frame %1"_s.arg(m_animation.frames.size())) };
        }
        QString error;
        if (type == IMAGE_DESC_RECORD_TYPE)
            error = readFrame();
        else if (type == EXTENSION_RECORD_TYPE)
            error = readExtension();
        else if (type == TERMINATE_RECORD_TYPE)
            break;
        else
            error = u"GIF: an unknown record after frame %1"_s.arg(m_animation.frames.size());
        if (!error.isEmpty())
            return { std::nullopt, error };
    }
    if (m_animation.frames.isEmpty())
        return { std::nullopt, u"GIF: no frame"_s };
    if (!m_loopsGiven)
        m_animation.loops = 1;
    return { std::move(m_animation), {} };
}

QString GifReader::readFrame()
{
    const int number = int(m_animation.frames.size()) + 1;
    if (DGifGetImageDesc(m_gif) == GIF_ERROR)
        return failed(u"frame %1 has a damaged header"_s.arg(number));
    const GifImageDesc &desc = m_gif->Image;
    const QString budgetError = m_budget.checkNextFrame(desc.Width, desc.Height);
    if (!budgetError.isEmpty())
        return budgetError;
    const ColorMapObject *map = desc.ColorMap ? desc.ColorMap : m_gif->SColorMap;
    if (!map || map->ColorCount <= 0 || !map->Colors)
        return u"GIF: frame %1 has no colour table"_s.arg(number);

    // The previous frame's disposal comes before this frame is drawn.
    if (m_disposal.mode == DISPOSE_BACKGROUND) {
        for (int y = m_disposal.rect.top(); y <= m_disposal.rect.bottom(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(m_canvas.scanLine(y));
            std::fill(line + m_disposal.rect.left(), line + m_disposal.rect.right() + 1, 0u);
        }
    } else if (m_disposal.mode == DISPOSE_PREVIOUS && !m_disposal.before.isNull()) {
        m_canvas = m_disposal.before;
    }

    const QRect rect = QRect(desc.Left, desc.Top, desc.Width, desc.Height)
                           .intersected(QRect(QPoint(0, 0), m_animation.canvas));
    Disposal next { m_control.DisposalMode, rect, {} };
    if (next.mode == DISPOSE_PREVIOUS)
        next.before = m_canvas.copy();

    QList<GifPixelType> line(desc.Width);
    QList<QRgb> colours(256, 0);
    for (int i = 0; i < std::min(map->ColorCount, 256); ++i) {
        const GifColorType &c = map->Colors[i];
        colours[i] = qRgb(c.Red, c.Green, c.Blue);
    }
    const int transparent = m_control.TransparentColor;
    auto drawLine = [&](int row) {
        const int y = desc.Top + row;
        if (y < 0 || y >= m_canvas.height())
            return;
        auto *out = reinterpret_cast<QRgb *>(m_canvas.scanLine(y));
        for (int x = 0; x < desc.Width; ++x) {
            const int cx = desc.Left + x;
            if (cx >= m_canvas.width())
                break;
            const int index = line[x];
            // An index past the table draws nothing rather than something invented.
            if (index != transparent && index < map->ColorCount)
                out[cx] = colours[index];
        }
    };
    const auto readLine = [&](int row) {
        if (DGifGetLine(m_gif, line.data(), desc.Width) == GIF_ERROR)
            return false;
        drawLine(row);
        return true;
    };
    if (desc.Interlace) {
        static constexpr int starts[] = { 0, 4, 2, 1 };
        static constexpr int steps[] = { 8, 8, 4, 2 };
        for (int pass = 0; pass < 4; ++pass) {
            for (int row = starts[pass]; row < desc.Height; row += steps[pass]) {
                if (!readLine(row))
                    return failed(u"frame %1 is cut short"_s.arg(number));
            }
        }
    } else {
        for (int row = 0; row < desc.Height; ++row) {
            if (!readLine(row))
                return failed(u"frame %1 is cut short"_s.arg(number));
        }
    }

    m_animation.frames.append({ m_canvas.copy(), m_control.DelayTime * 10 });
    m_disposal = std::move(next);
    // A control block belongs to the one frame after it.
    m_control = GraphicsControlBlock {};
    m_control.TransparentColor = NO_TRANSPARENT_COLOR;
    return {};
}

QString GifReader::readExtension()
{
    int code = 0;
    GifByteType *block = nullptr;
    if (DGifGetExtension(m_gif, &code, &block) == GIF_ERROR)
        return failed(u"a damaged extension after frame %1"_s.arg(m_animation.frames.size()));
    bool netscape = false;
    if (block && code == GRAPHICS_EXT_FUNC_CODE && block[0] == 4) {
        DGifExtensionToGCB(block[0], block + 1, &m_control);
    } else if (block && code == APPLICATION_EXT_FUNC_CODE && block[0] == 11
        && (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0
            || std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0)) {
        netscape = true;
    }
    while (block) {
        if (DGifGetExtensionNext(m_gif, &block) == GIF_ERROR)
            return failed(u"a damaged extension after frame %1"_s.arg(m_animation.frames.size()));
        if (netscape && block && block[0] >= 3 && block[1] == 1) {
            // The count is of repeats after the first showing; 0 is for ever.
            const int repeats = block[2] | (block[3] << 8);
            m_animation.loops = repeats == 0 ? 0 : repeats + 1;
            m_loopsGiven = true;
            netscape = false;
        }
    }
    return {};
}

} // namespace

AnimationRead readGif(QByteArrayView bytes, const AnimationLimits &limits)
{
    Source source { bytes };
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, readSource, &error));
    if (!gif)
        return { std::nullopt, u"GIF: %1"_s.arg(QString::fromLatin1(GifErrorString(error))) };
    return GifReader(gif.get(), source, limits).read();
}
