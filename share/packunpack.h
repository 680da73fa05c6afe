// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "packerror.h"
#include "themearchive.h"

#include <QString>
#include <QStringList>
#include <functional>

struct UnpackResult
{
    PackError error;
    QString packFile; // the unpacked pack, in the target folder
    QStringList packs; // when the archive holds several and none was picked: their names
    bool noPack = false; // the archive holds no pack, or none of the name asked for
    bool packRefused = false; // the pack check refused the pack: error is the check's
    // Folders in dir named like staging folders of ours that were not ours to touch, one line
    // each saying why.
    QStringList leftAlone;
};

// Asked of the pack picked, still in the staging folder beside its pictures, before anything
// is put in place: an error refuses the unpack.
using UnpackCheck = std::function<PackError(const QString &packFile)>;

// Unpacks an archive holding one pack (a .asl at its top or in its one top folder) into dir,
// made when missing (its parent must exist), on theme import's rules: no absolute path, no
// "..", no links or special files, the limits held; staged beside the target and moved in at
// once, so that a refusal or failure leaves dir as it was. Of several packs, packName (a file
// name or a path in the archive) picks one; check, when given, may refuse it.
UnpackResult unpackPack(const QString &archivePath, const QString &dir,
    const QString &packName = {}, const ArchiveLimits &limits = {}, const UnpackCheck &check = {});

// Whether the name ends like an archive unpackPack reads.
bool isPackArchiveName(const QString &fileName);
