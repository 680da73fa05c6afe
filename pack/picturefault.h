// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

class FolderListings;

// What is wrong with the picture an entry names, as check reports it and as a pack to be
// published must not have it.
enum class PictureFault {
    None,
    NoName, // the entry names no picture
    Missing,
    NotRegularFile, // a FIFO, a device, a folder, or a link to one
    OutsideFolder, // a full path, a ".." or a link that leads out of the pack's folder
};

struct PictureCheck
{
    PictureFault fault = PictureFault::None;
    QString fileName; // the file the look-up found, joined to packDir as it is on disk
};

// Holds pictures to the pack's real folder: a link, or a folder that is a link, must not lead
// out of it. Real folders are resolved once, for many pictures in a row.
class PictureConfinement
{
public:
    explicit PictureConfinement(const QString &packDir);
    // listedAsFile: a folder's listing showed the file as no link, so it is not asked again.
    bool holds(const QString &file, bool listedAsFile = false);

private:
    QString m_root;
    QHash<QString, QString> m_realFolders;
};

// The one rule for an entry's picture. packDir ends in "/". A picture outside the folder is
// only a fault when held by a confinement (a pack on one's own disk may name pictures
// anywhere; a published one may not).
PictureCheck checkPicture(const QString &packDir, const QString &path,
    PictureConfinement *confinement = nullptr, FolderListings *listings = nullptr);

// "picture not found: PATH" and the like, as check prints it.
QString pictureFaultText(PictureFault fault, const QString &path);
