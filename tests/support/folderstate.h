// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testhelpers.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QStringList>
#include <algorithm>

// Every name below root (links not followed) with what it is: a folder, a link and its target,
// a file by a hash of its bytes, anything else as special. A file whose name ends in one of
// listedOnly is named alone (a package whose members carry the time they were written).
// Sorted, so that two states compare equal when nothing below root changed.
inline QStringList stateBelow(const QString &root, const QStringList &listedOnly = {})
{
    QStringList state;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        QString line = QDir(root).relativeFilePath(info.filePath()) + u' ';
        const auto listed = [&info](const QString &ending) {
            return info.fileName().endsWith(ending);
        };
        if (info.isSymLink())
            line += QStringLiteral("-> ") + info.symLinkTarget();
        else if (info.isDir())
            line += u'/';
        else if (info.isFile() && std::any_of(listedOnly.begin(), listedOnly.end(), listed))
            line += QStringLiteral("package");
        else if (info.isFile())
            line += QString::fromLatin1(
                QCryptographicHash::hash(readFile(info.filePath()), QCryptographicHash::Sha1)
                    .toHex());
        else
            line += QStringLiteral("special");
        state.append(line);
    }
    state.sort();
    return state;
}
