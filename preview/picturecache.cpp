// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturecache.h"

#include "animation.h"
#include "frameplayer.h"
#include "picturelookup.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMovie>
#include <QTimer>

#include <algorithm>

PictureCache::PictureCache(QObject *parent)
    : QObject(parent)
{ }

void PictureCache::setPackDir(const QString &packDir)
{
    if (packDir == m_packDir)
        return;
    m_packDir = packDir;
    for (const Picture &picture : std::as_const(m_pictures))
        drop(picture);
    m_pictures.clear();
}

QPixmap PictureCache::frame(const QString &path)
{
    auto it = m_pictures.find(path);
    if (it == m_pictures.end()) {
        Picture picture = read(path);
        if (picture.movie && isOnScreen(path))
            play(picture.movie, path);
        if (picture.player && isOnScreen(path))
            picture.player->start();
        m_pictures.insert(path, picture);
        // The newest picture is the last that trimming would drop.
        m_pictures[path].used = ++m_clock;
        trim();
        it = m_pictures.find(path);
    } else {
        it->used = ++m_clock;
    }
    if (it->player)
        return it->player->currentPixmap();
    return it->movie ? it->movie->currentPixmap() : it->still;
}

bool PictureCache::isAnimated(const QString &path) const
{
    const auto it = m_pictures.constFind(path);
    return it != m_pictures.constEnd() && (it->movie || it->player);
}

void PictureCache::setOnScreen(const QObject *viewer, const QSet<QString> &paths)
{
    if (paths.isEmpty())
        m_onScreen.remove(viewer);
    else
        m_onScreen.insert(viewer, paths);
    updatePlaying();
}

PictureCache::Picture PictureCache::read(const QString &path)
{
    Picture picture;
    const PictureLookup lookup = lookUpPicture(m_packDir, path);
    if (!lookup.found || lookup.fileName.isEmpty())
        return picture; // remembered as missing, so that the disk is asked once
    QFile file(lookup.fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileBytes)
        return picture;
    const QByteArray bytes = file.read(MaxFileBytes);

    // Qt reads an animated PNG as its still image; its frames come from the picture library.
    if (bytes.startsWith("\x89PNG\r\n\x1a\n") && bytes.indexOf("acTL") >= 0) {
        picture.player = readFrames(bytes, path, picture.framePixels);
        if (picture.player)
            return picture;
    }

    QBuffer probe;
    probe.setData(bytes);
    QImageReader reader(&probe);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > MaxSide || size.height() > MaxSide))
        return picture;
    if (reader.supportsAnimation() && reader.imageCount() > 1) {
        auto *buffer = new QBuffer;
        buffer->setData(bytes);
        picture.movie = new QMovie(buffer, reader.format(), this);
        buffer->setParent(picture.movie);
        picture.movie->setCacheMode(QMovie::CacheNone);
        if (picture.movie->isValid() && picture.movie->jumpToFrame(0)) {
            // Connected after the first frame: a viewer asking for a picture while it lays
            // itself out must not hear of a change at once.
            connect(picture.movie, &QMovie::frameChanged, this,
                [this, path] { emit frameChanged(path); });
            return picture;
        }
        delete picture.movie;
        picture.movie = nullptr;
        probe.seek(0);
        reader.setDevice(&probe);
    }
    const QImage image = reader.read();
    if (!image.isNull() && image.width() <= MaxSide && image.height() <= MaxSide)
        picture.still = QPixmap::fromImage(image);
    return picture;
}

FramePlayer *PictureCache::readFrames(const QByteArray &bytes, const QString &path, qint64 &pixels)
{
    AnimationLimits limits;
    limits.maxBytes = MaxFileBytes;
    limits.maxSide = MaxSide;
    limits.maxPixelsTimesFrames = std::min(MaxFramePixels, MaxHeldFramePixels - m_heldFramePixels);
    if (limits.maxPixelsTimesFrames <= 0)
        return nullptr;
    const AnimationRead read = readAnimation(bytes, limits);
    if (!read.animation || !read.animation->animated())
        return nullptr;
    pixels = qint64(read.animation->canvas.width()) * read.animation->canvas.height()
        * read.animation->frames.size();
    m_heldFramePixels += pixels;
    auto *player = new FramePlayer(*read.animation, this);
    connect(player, &FramePlayer::frameChanged, this, [this, path] { emit frameChanged(path); });
    return player;
}

void PictureCache::drop(const Picture &picture)
{
    delete picture.movie;
    delete picture.player;
    m_heldFramePixels -= picture.framePixels;
}

void PictureCache::play(QMovie *movie, const QString &path)
{
    // Starting shows the next frame at once, and viewers redraw on it: not in their midst.
    QTimer::singleShot(0, movie, [this, movie, path] {
        if (movie->state() == QMovie::NotRunning && isOnScreen(path))
            movie->start();
    });
}

bool PictureCache::isOnScreen(const QString &path) const
{
    for (const QSet<QString> &paths : m_onScreen) {
        if (paths.contains(path))
            return true;
    }
    return false;
}

void PictureCache::updatePlaying()
{
    for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it) {
        const bool shown = isOnScreen(it.key());
        if (FramePlayer *player = it->player) {
            if (shown && !player->isRunning())
                player->start();
            else if (!shown && player->isRunning())
                player->setPaused(true);
            continue;
        }
        QMovie *movie = it->movie;
        if (!movie)
            continue;
        if (shown && movie->state() == QMovie::NotRunning)
            play(movie, it.key());
        else if (shown && movie->state() == QMovie::Paused)
            movie->setPaused(false);
        else if (!shown && movie->state() == QMovie::Running)
            movie->setPaused(true);
    }
}

void PictureCache::trim()
{
    if (m_pictures.size() <= MaxPictures)
        return;
    QList<std::pair<quint64, QString>> unused;
    for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it) {
        if (!isOnScreen(it.key()))
            unused.append({ it->used, it.key() });
    }
    std::sort(unused.begin(), unused.end());
    // Down to three quarters, so that a scroll does not trim at every new picture.
    const qsizetype count = std::min(unused.size(), m_pictures.size() - MaxPictures * 3 / 4);
    for (qsizetype i = 0; i < count; ++i)
        drop(m_pictures.take(unused.at(i).second));
}
