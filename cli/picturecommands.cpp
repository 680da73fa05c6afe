// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturecommands.h"

#include "commandsupport.h"
#include "formatregistry.h"
#include "packreader.h"
#include "pictureentries.h"
#include "smilepack.h"
#include "textout.h"
#include "unusedpictures.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace CommandSupport;

int addPictures(const QString &packPath, const QStringList &pictures, const QString &outPath,
    QTextStream &out, QTextStream &err)
{
    // Every picture is checked before the pack is touched: a bad one writes nothing.
    for (const QString &picture : pictures) {
        const QFileInfo info(picture);
        if (!info.exists())
            return fail(err, picture + u": not found"_s);
        if (!info.isFile())
            return fail(err, picture + u": not a regular file"_s);
    }
    SmilePack pack;
    LoadResult loaded;
    if (!readPack(packPath, pack, loaded, err))
        return ExitCode::Failure;
    const PictureAddition addition = appendPictureEntries(pack, pictures);
    // The pack itself may be going to standard output.
    QTextStream &said = outPath == StandardOutputName ? err : out;
    for (const QString &picture : addition.skipped)
        said << "skipped " << escapeControls(picture) << ": an entry names it already\n";
    for (const auto &[picture, why] : addition.unreadable)
        said << "skipped " << escapeControls(picture) << ": its name " << why
             << ", so it would not read back from the pack\n";
    for (const QString &picture : addition.refused)
        err << "grinwright-pack: " << escapeControls(picture)
            << ": not added, a pack holds at most " << SmilePack::MaxCount << " entries"
            << Qt::endl;
    warnLeftOut(err, packPath, loaded);
    said.flush();
    pack.PackFile = outPath;
    if (const PackError error = savePackTo(pack, out))
        return fail(err, outPath, error);
    return ExitCode::Success;
}

int listUnusedPictures(const QString &packPath, QTextStream &out, QTextStream &err)
{
    SmilePack pack;
    LoadResult loaded;
    if (!readPack(packPath, pack, loaded, err))
        return ExitCode::Failure;
    const UnusedPictures unused = findUnusedPictures(pack, themeIndexFiles());
    const QDir folder(pack.PackDir);
    for (const QString &file : unused.files)
        out << escapeControls(folder.relativeFilePath(file)) << '\n';
    out.flush();
    if (unused.cut)
        err << "grinwright-pack: " << escapeControls(packPath) << ": stopped after "
            << UnusedWalkCap << " files of the folder; there may be more" << Qt::endl;
    return ExitCode::Success;
}
