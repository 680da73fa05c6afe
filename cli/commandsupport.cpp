// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandsupport.h"

#include "filebytes.h"
#include "packreader.h"
#include "packwriter.h"
#include "smilepack.h"
#include "textout.h"

#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

// The description the file layer gave, or one made from the number.
QString errorText(const PackError &error)
{
    if (!error.description.isEmpty())
        return error.description;
    switch (error.number) {
    case ErrorNumber::FileNotFound:
        return u"file not found"_s;
    case ErrorNumber::DiskFull:
        return u"disk full"_s;
    case ErrorNumber::PermissionDenied:
        return u"permission denied"_s;
    case ErrorNumber::PathNotFound:
        return u"folder not found"_s;
    default:
        return error.description.isEmpty() ? u"file access failed"_s : error.description;
    }
}

namespace CommandSupport {

int fail(QTextStream &err, const QString &message)
{
    err << "grinwright-pack: " << escapeControls(message) << Qt::endl;
    return ExitCode::Failure;
}

int fail(QTextStream &err, const QString &path, const PackError &error)
{
    const QString name = path == StandardOutputName ? u"standard output"_s : path;
    return fail(err, u"%1: %2 (error %3)"_s.arg(name, errorText(error)).arg(error.number));
}

PackError savePackTo(const SmilePack &pack, QTextStream &out)
{
    if (pack.PackFile == StandardOutputName)
        return writeToStandardOutput(packBytes(pack), out);
    return SavePack(pack);
}

int usage(QTextStream &err, const QString &message)
{
    return fail(err, message + u" (see --help)"_s);
}

// A text file or a picture named .asl would get header lines; the editor refuses to open it
// as well.
bool readPack(const QString &path, SmilePack &pack, LoadResult &loaded, QTextStream &err)
{
    pack = packFor(path);
    loaded = LoadPack(pack);
    if (loaded.error) {
        fail(err, path, loaded.error);
        return false;
    }
    const bool namesAny = std::any_of(
        pack.headerLine.begin(), pack.headerLine.end(), [](int line) { return line >= 0; });
    if (!namesAny && loaded.rows.isEmpty() && loaded.leftOut == 0) {
        fail(err, path + u": not a pack: no header or entry line"_s);
        return false;
    }
    return true;
}

void warnLeftOut(QTextStream &err, const QString &packPath, const LoadResult &loaded)
{
    if (loaded.leftOut > 0)
        err << "grinwright-pack: " << escapeControls(packPath) << ": " << loaded.leftOut
            << " entries past " << SmilePack::MaxCount << " not loaded, kept in the file"
            << Qt::endl;
}

} // namespace CommandSupport
