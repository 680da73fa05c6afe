// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>

class FramePlayer;
class QMovie;

// The pictures of a pack's entries, read when first drawn and kept while they are used.
// Animated pictures play only while some viewer has them on screen.
class PictureCache : public QObject
{
    Q_OBJECT

public:
    // Pictures are outside input: larger files or pictures are not read.
    static constexpr qint64 MaxFileBytes = 8 * 1024 * 1024;
    static constexpr int MaxSide = 1024;
    // How many pictures stay read; beyond that the longest unused go.
    static constexpr int MaxPictures = 512;
    // An animated PNG is held as all its frames: past these pixels times frames, for one
    // picture or for all held, it shows its still image instead.
    static constexpr qint64 MaxFramePixels = 4 * 1024 * 1024;
    static constexpr qint64 MaxHeldFramePixels = 32 * 1024 * 1024;

    explicit PictureCache(QObject *parent = nullptr);

    // Pictures are looked up below packDir; a new folder drops what was read.
    void setPackDir(const QString &packDir);
    // The current frame of the picture an entry's Path names; null when there is none.
    QPixmap frame(const QString &path);
    bool isAnimated(const QString &path) const;
    // What viewer shows now; the pictures no viewer shows stop playing.
    void setOnScreen(const QObject *viewer, const QSet<QString> &paths);
    qsizetype size() const { return m_pictures.size(); }

signals:
    void frameChanged(const QString &path);

private:
    struct Picture
    {
        QPixmap still;
        QMovie *movie = nullptr;
        FramePlayer *player = nullptr;
        qint64 framePixels = 0;
        quint64 used = 0;
    };
    Picture read(const QString &path);
    FramePlayer *readFrames(const QByteArray &bytes, const QString &path, qint64 &pixels);
    void drop(const Picture &picture);
    void updatePlaying();
    void play(QMovie *movie, const QString &path);
    void trim();
    bool isOnScreen(const QString &path) const;

    QString m_packDir;
    QHash<QString, Picture> m_pictures; // by Path as the entry writes it
    QHash<const QObject *, QSet<QString>> m_onScreen;
    quint64 m_clock = 0;
    qint64 m_heldFramePixels = 0;
};
