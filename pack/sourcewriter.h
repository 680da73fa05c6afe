// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "smilepack.h"

#include <QByteArray>
#include <QByteArrayView>
#include <functional>

// Takes a save's bytes piece by piece, in file order.
using PackByteSink = std::function<void(QByteArrayView)>;

// The bytes of a pack read from a file (pack.source set): every line nobody changed as it was
// read, each changed line in the writer's form with its own line end. encoding is the one to
// write in; *fits is set false when a changed line does not fit Windows-1251.
QByteArray sourcePackBytes(const SmilePack &pack, PackEncoding encoding, bool *fits);
// The same bytes handed to sink: each run of unchanged lines as one piece of the bytes read,
// so that a save need not copy them first.
void writeSourcePack(
    const SmilePack &pack, PackEncoding encoding, const PackByteSink &sink, bool *fits);
// True when a save of pack would give back the source's bytes unchanged.
bool isUnchangedSource(const SmilePack &pack);
