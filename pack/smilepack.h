// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "headerfield.h"
#include "packerror.h"
#include "packsource.h"
#include "smileitem.h"
#include "textcodec.h"

#include <QList>
#include <QString>
#include <array>
#include <memory>

// The one open pack: header strings, entry table and the names of its file.
struct SmilePack
{
    // Count is 16-bit in the file format's world; the table never grows past it.
    static constexpr int MaxCount = 32767;

    QString Name;
    QString Author;
    QString Date;
    QString Version;
    QString SelectionSize;
    QString ButtonSmiley;

    QList<SmileItem> Items;
    qint16 Count = 0;
    qint16 SelIndex = -1;

    QString PackDir;
    QString PackFile;
    QString PackTitle;
    QString LangFile;

    // Encoding the pack was read in; a new pack is Windows-1251.
    PackEncoding encoding = PackEncoding::Windows1251;

    // The file as read; none for a new pack, which the writer writes whole.
    std::shared_ptr<const PackSource> source;
    // The source line each header field was read from (the last that named it), -1 for none.
    std::array<int, HeaderFieldCount> headerLine { -1, -1, -1, -1, -1, -1 };

    bool namesHeader(HeaderField field) const { return headerLine[int(field)] >= 0; }
    // The entries in use: 0 .. Count-1, and never past the end of the table. Every walk over
    // the entries goes this far and no further.
    qsizetype entriesInUse() const { return qBound(qsizetype(0), qsizetype(Count), Items.size()); }

    // Items becomes one empty entry, Count 1.
    void ResetItems();
    // Appends an empty entry and raises Count; refuses (returns false) at MaxCount.
    bool AppendItem();
    // Removes entry index (-1 does nothing); error 10 for an index outside the table.
    // Count and SelIndex are left to the caller.
    PackError DelSmile(qint32 index);
    // Items becomes empty; Count is left to the caller.
    void EraseItems();

    // Edits. Those of an entry mark it changed, so that a save rewrites its line alone.
    void setHeader(HeaderField field, const QString &value) { header(field) = value; }
    void setField(qsizetype index, EntryField field, const QString &value);
    void setHidden(qsizetype index, bool hidden);
    // Puts an entry (taken out earlier, say) back at index, its source line with it; Count
    // follows. Refuses (returns false) at MaxCount.
    bool insertItem(qsizetype index, const SmileItem &item);
    // Takes count entries out from first on; Count follows.
    void removeItems(qsizetype first, qsizetype count);
    // Moves an entry; its line moves with it in the file.
    void moveItem(qsizetype from, qsizetype to);

    QString &header(HeaderField field);
    const QString &header(HeaderField field) const;
};
