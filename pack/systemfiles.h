#pragma once

#include "packerror.h"

#include <QString>

class QFile;
class QFileDevice;

// The file calls only the operating system can make. Each platform has one file of them
// (systemfiles_posix.cpp), which CMake chooses; no other file includes a system header.
namespace SystemFiles {

// The error number of a failed call, by the system's error code (errno); missing is the number
// for a missing file (53) or folder (76), as the caller knows which.
int errorNumber(int error, int missing);
// Opens a regular file (links followed) for reading, looked at before and after opening so
// that a FIFO or a device can neither block nor feed bytes without end.
PackError openRegularFile(const QString &path, QFile &file);
// Gives an open file the owner and group, as far as this process may; silently not otherwise.
void keepOwner(QFileDevice &file, uint owner, uint group);
// Standard output and standard error, unbuffered: a failed write shows in the file's status.
bool openStandardOutput(QFile &file);
bool openStandardError(QFile &file);
// The owner the files this process makes get, as QFileInfo::ownerId() gives it.
uint processOwner();

} // namespace SystemFiles
