// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "archivelimits.h"
#include "packerror.h"
#include "picturefault.h"

#include <QList>

#include <QString>
#include <QStringList>

// What a bundle came to: an error (nothing written), or problems of the pack that keep it
// from being published as it is (nothing written either), one "PACK:LINE: message" each.
struct BundleResult
{
    // One picture that keeps the pack from being published: its entry's line, counted from 1,
    // and the entry's place among the pack's entries, from 0.
    struct Fault
    {
        int line = 0;
        int entry = 0;
        PictureFault fault = PictureFault::None;
        QString path;
        // What unpack would refuse the archive for, where that keeps it from being written.
        ArchiveRefusal::Kind refused = ArchiveRefusal::Kind::None;
    };

    PackError error;
    QStringList problems;
    // The same problems as values, for a window to say in its own words.
    QList<Fault> faults;
    qsizetype leftOut = 0; // entry lines past the cap, whose pictures went unchecked

    bool failed() const { return error.isError() || !problems.isEmpty(); }
};

// Writes the pack file and every picture its entries name into one archive at outPath, under
// a top folder named after the pack file: a .tar.gz when outPath ends so, a zip otherwise.
// Members are sorted and keep their files' times, so the same pack gives the same bytes.
// What unpack would refuse (ArchiveLimits: sizes, count, names) is a problem, not written.
BundleResult bundlePack(const QString &packPath, const QString &outPath);
