// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturepreview.h"

#include "filebytes.h"

#include <QFile>
#include <QImageReader>
#include <QMovie>
#include <memory>

PicturePreview::PicturePreview(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setScaledContents(true);
}

void PicturePreview::showPicture(const QString &fileName)
{
    clearPicture();
    // Regular files only: a FIFO would freeze the window, a link to a device feed it forever.
    auto file = std::make_unique<QFile>();
    if (openRegularFile(fileName, *file))
        return;
    // The picture is stretched to the box anyway; decoding it at that size keeps a huge one
    // from costing its full size in memory.
    const QSize shown = contentsRect().size();
    QImageReader probe(file.get());
    // An animated GIF plays, as it always has; other animations (WebP) show their first frame.
    if (probe.format() == "gif" && probe.supportsAnimation() && probe.imageCount() != 1) {
        // A damaged one shows nothing.
        probe.setDevice(nullptr);
        if (!file->seek(0))
            return;
        auto *movie = new QMovie(file.get(), QByteArray(), this);
        file.release()->setParent(movie);
        if (!shown.isEmpty())
            movie->setScaledSize(shown);
        if (movie->isValid() && movie->jumpToFrame(0)) {
            m_movie = movie;
            setMovie(m_movie);
            m_movie->start();
            return;
        }
        delete movie;
        return;
    }
    if (!shown.isEmpty())
        probe.setScaledSize(shown);
    const QImage image = probe.read();
    if (!image.isNull())
        setPixmap(QPixmap::fromImage(image));
}

void PicturePreview::clearPicture()
{
    clear();
    if (m_movie) {
        m_movie->stop();
        delete m_movie;
        m_movie = nullptr;
    }
}

bool PicturePreview::hasPicture() const
{
    return m_movie || !pixmap().isNull();
}
