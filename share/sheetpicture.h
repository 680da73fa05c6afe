// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sheetentries.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QSize>
#include <QString>
#include <atomic>

class QThreadPool;

// Pictures are outside input. A sheet decodes none larger than the preview shows, from no
// file larger than the preview reads, and no more pixels in all than a few seconds' work;
// past a cap a picture is a placeholder and is never decoded.
namespace SheetPictureCaps {
inline constexpr qint64 MaxFileBytes = qint64(8) << 20;
inline constexpr int MaxSide = 1024;
inline constexpr qint64 MaxPixelsInAll = qint64(256) << 20;
// A page for the web embeds pictures of a few kilobytes; a far larger one is left out, and
// so are all pictures once the page holds this much of them.
inline constexpr qint64 PageMaxFileBytes = qint64(4) << 20;
inline constexpr qint64 PageMaxBytesInAll = qint64(256) << 20;
} // namespace SheetPictureCaps

// Why a picture that is there is not drawn.
enum class PictureTrouble {
    None,
    FileTooLarge, // more bytes than MaxFileBytes
    TooLarge, // a side past MaxSide, as its header says
    NotPicture, // no PNG, GIF, JPEG or BMP header
    Unreadable, // the decoder gave up
    PastBudget, // the sheet's pictures came to MaxPixelsInAll before it
};

struct PictureHeader
{
    PictureTrouble trouble = PictureTrouble::None;
    QSize size; // as the header declares it
    QString reason; // why an unreadable one does not open
};

// What file declares in its first bytes, checked against the caps; nothing is decoded.
PictureHeader inspectPicture(const QString &file);

struct DecodedPicture
{
    QImage image; // null when it did not read
    QString reason; // then the decoder's words
};

// size scaled down to fit place, its sides kept in proportion and never below 1.
QSize scaledInto(QSize size, QSize place);

// The first frame of a file inspectPicture passed, fitted into place (never enlarged). The
// decoders' own messages stay off the terminal: a failure comes back as reason alone.
DecodedPicture decodePicture(const QString &file, QSize place);

// The pictures of one sheet: each decoded once and kept fitted to its place while memory
// allows, each trouble said once, and no more pixels decoded in all than MaxPixelsInAll.
class SheetPictures
{
public:
    // Decoding runs on pool's threads.
    SheetPictures(QSize place, const std::atomic_bool *cancel, QThreadPool *pool);

    // The pictures of entries first to first + count, fitted, by file (null for a crossed
    // box); those new are decoded several at a time, their troubles added to problems.
    QHash<QString, QImage> prepare(const QList<SheetEntry> &entries, qsizetype first,
        qsizetype count, QList<SheetProblem> &problems);

private:
    static constexpr int KeptKiB = 64 * 1024;

    QSize m_place;
    const std::atomic_bool *m_cancel;
    QThreadPool *m_pool;
    qint64 m_budget = SheetPictureCaps::MaxPixelsInAll;
    QHash<QString, QSize> m_sizes; // pictures that passed inspection, as declared
    QSet<QString> m_troubled; // said once, drawn as a box from then on
    QCache<QString, QImage> m_kept; // cost in KiB
};
