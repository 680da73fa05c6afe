// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "packerror.h"

#include <QString>
#include <QTextStream>

namespace ExitCode {
inline constexpr int Success = 0;
inline constexpr int Findings = 1; // check found problems
inline constexpr int Failure = 2; // usage or file error
} // namespace ExitCode

// A file error in words, as the tool prints it.
QString errorText(const PackError &error);

struct LoadResult;
struct SmilePack;

// What the commands share: a one-line error (exit status 2), a file's error by its name, the
// same with a pointer to --help.
namespace CommandSupport {
int fail(QTextStream &err, const QString &message);
int fail(QTextStream &err, const QString &path, const PackError &error);
int usage(QTextStream &err, const QString &message);
// SavePack, or the same bytes to standard output for a PackFile of "-".
PackError savePackTo(const SmilePack &pack, QTextStream &out);
// Reads the pack at path into a fresh pack (packFor); false, the error said on err, when it
// cannot be read or holds neither a header line nor an entry line (not a pack).
bool readPack(const QString &path, SmilePack &pack, LoadResult &loaded, QTextStream &err);
// Entry lines past the cap stay in the file; says so on err.
void warnLeftOut(QTextStream &err, const QString &packPath, const LoadResult &loaded);
} // namespace CommandSupport
