#pragma once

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

// The one rule for an entry's picture. packDir ends in "/"; outside folder is only a fault
// when insideOnly is set (a pack on one's own disk may name pictures anywhere).
PictureCheck checkPicture(const QString &packDir, const QString &path, bool insideOnly,
    FolderListings *listings = nullptr);

// "picture not found: PATH" and the like, as check prints it.
QString pictureFaultText(PictureFault fault, const QString &path);
