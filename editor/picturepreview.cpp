#include "picturepreview.h"

#include <QImageReader>
#include <QMovie>

PicturePreview::PicturePreview(QWidget *parent)
    : QLabel(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setScaledContents(true);
}

void PicturePreview::showPicture(const QString &fileName)
{
    clearPicture();
    QImageReader probe(fileName);
    if (probe.supportsAnimation() && probe.imageCount() != 1) {
        // An animated GIF plays; a damaged one shows nothing.
        auto *movie = new QMovie(fileName, QByteArray(), this);
        if (movie->isValid() && movie->jumpToFrame(0)) {
            m_movie = movie;
            setMovie(m_movie);
            m_movie->start();
            return;
        }
        delete movie;
        return;
    }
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
