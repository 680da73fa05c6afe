#pragma once

#include "packerror.h"

#include <QString>
#include <QStringList>

// What a bundle came to: an error (nothing written), or problems of the pack that keep it
// from being published as it is (nothing written either), one "PACK:LINE: message" each.
struct BundleResult
{
    PackError error;
    QStringList problems;

    bool failed() const { return error.isError() || !problems.isEmpty(); }
};

// Writes the pack file and every picture its entries name into one archive at outPath, under
// a top folder named after the pack file: a .tar.gz when outPath ends so, a zip otherwise.
// Members are sorted and keep their files' times, so the same pack gives the same bytes.
BundleResult bundlePack(const QString &packPath, const QString &outPath);
