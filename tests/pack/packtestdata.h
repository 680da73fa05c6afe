// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "smilepack.h"
#include "testhelpers.h"

#include <QFile>
#include <QStringList>

using namespace Qt::StringLiterals;

// The pack of the 208-byte example file.
inline SmilePack examplePack()
{
    SmilePack pack;
    pack.Name = u"Мои смайлы"_s;
    pack.Author = u"New Autor"_s;
    pack.Date = u"05.03.24"_s;
    pack.Version = u"1.0"_s;
    pack.SelectionSize = u"25,25"_s;
    pack.ButtonSmiley = u"=)"_s;
    pack.Items = { { u"smile.gif"_s, u"0"_s, u":) :-)"_s, u":)"_s },
        { u"wink.gif"_s, u"0"_s, u";) ;-)"_s, u";)"_s } };
    // Count is kept by hand beside Items: an entry added above has to be counted here too.
    pack.Count = 2;
    return pack;
}

inline QByteArray exampleBytes()
{
    QFile file(QStringLiteral(PACK_FIXTURES "/example.asl"));
    // A file that can't be opened gives empty bytes, so the failure shows in the comparison of the
    // test that uses them.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Entries as itemText gives them, so that a failing comparison shows them.
inline QStringList entryStrings(const SmilePack &pack)
{
    QStringList out;
    for (const SmileItem &item : pack.Items)
        out << itemText(item);
    return out;
}

inline QStringList headerStrings(const SmilePack &pack)
{
    QStringList out;
    // Relies on the HeaderField values running from 0 without gaps up to HeaderFieldCount, so a
    // text's position in the list is the number of its field.
    for (int field = 0; field < HeaderFieldCount; ++field)
        out << pack.header(static_cast<HeaderField>(field));
    return out;
}
