// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "packerror.h"

#include <QString>

class QFile;
class QFileDevice;

// The file calls only the operating system can make. Each platform has one file of them
// (systemfiles_posix.cpp), which CMake chooses; no other file includes a system header.
namespace SystemFiles {

// Which file a name reaches, whatever its spelling: its device and its number there.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity &) const = default;
};

// The error number of a failed call, by the system's error code (errno); missing is the number
// for a missing file (53) or folder (76), as the caller knows which.
int errorNumber(int error, int missing);
// Opens a regular file (links followed) for reading, looked at before and after opening so
// that a FIFO or a device can neither block nor feed bytes without end.
PackError openRegularFile(const QString &path, QFile &file);
// Gives an open file the owner and group, as far as this process may; silently not otherwise.
void keepOwner(QFileDevice &file, uint owner, uint group);
// Writes all of data at offset of an open file, without moving its position, so that threads may
// write their parts of one file at once. 0, or the system's error code.
int writeAt(QFileDevice &file, qint64 offset, const char *data, qint64 size);
// Asks the system to begin writing bytes [offset, offset + size) of an open file to the disk
// now, without waiting, so that a sync at the end has less left to wait for. A hint only.
void startWriteback(QFileDevice &file, qint64 offset, qint64 size);
// Standard output and standard error, unbuffered: a failed write shows in the file's status.
bool openStandardOutput(QFile &file);
bool openStandardError(QFile &file);
// The owner the files this process makes get, as QFileInfo::ownerId() gives it.
uint processOwner();

// A regular file read with the system's calls alone: opened without blocking (a FIFO put in
// its place meanwhile is refused, not waited on), looked at once for its size and time, read,
// closed. A QFile asks the file system about the file at open and again at its first read,
// which costs more than reading a small picture.
class PlainFileReader
{
public:
    PlainFileReader() = default;
    ~PlainFileReader();
    PlainFileReader(const PlainFileReader &) = delete;
    PlainFileReader &operator=(const PlainFileReader &) = delete;

    // False, nothing open, for anything but a regular file (links followed); its size and
    // time of change (seconds since the epoch) otherwise.
    bool open(const QString &path, qint64 &size, qint64 &modified);
    // Up to max bytes; 0 at the end, -1 on failure.
    qint64 read(char *data, qint64 max);
    // Of the file open, as the same look gave it.
    FileIdentity identity() const { return m_identity; }

private:
    int m_fd = -1;
    FileIdentity m_identity;
};

// For folders where many files are made before they go into place at once. Calls that fail
// return the system's error code (errno), or -1 / an empty name / false.
QString errorText(int error);
// A new folder only this user may enter: pattern with its trailing "XXXXXX" made unique.
QString makeUniqueFolder(const QString &pattern);
// A lock that dies with its owner: made at fresh, held, then renamed to lock, so that a lock
// file under its own name always had an owner. The lock's handle, or -1.
int takeLock(const QString &fresh, const QString &lock);
// True, holding the lock in fd, when nobody holds lock any more.
bool lockOwnerGone(const QString &lock, int &fd);
void releaseLock(int fd);
// Names looked at without following a link.
bool existsNoFollow(const QString &path);
bool isPlainFile(const QString &path);
bool isFolderNoFollow(const QString &path);
bool isLink(const QString &path);
// The file a name reaches (links followed); false when nothing is there.
bool identityOf(const QString &path, FileIdentity &identity);
int renamePath(const QString &from, const QString &to);
// A rename that never replaces what stands at to, also what appeared there meanwhile.
int renameToNew(const QString &from, const QString &to);
// One sync for everything written on the file system that holds folder.
int syncFileSystem(const QString &folder);
// A rename is on the disk once its folder is.
void syncFolder(const QString &folder);
bool sameDevice(const QString &a, const QString &b);

// What a name is, looked at without following a link.
struct Node
{
    bool exists = false;
    bool isFolder = false;
    bool isPlainFile = false;
    bool isLink = false;
    bool ours = false; // owned by the user this process runs as
    quint64 links = 0;
    QString id; // device and inode: the same while the thing is renamed on its file system
};
Node lookNoFollow(const QString &path);
// Whether the open file fd is the one path names (not a link).
bool isSameFile(int fd, const QString &path);
// A lock on the folder itself among the runs that stage in it: shared while a staging folder
// is made and its lock taken, exclusive while a folder without a lock is taken for a dead
// run's. Waits; -1 where the file system has no such locks.
int lockFolder(const QString &folder, bool exclusive);

} // namespace SystemFiles
