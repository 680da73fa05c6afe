#pragma once

#include "packerror.h"
#include "smileitem.h"
#include "textcodec.h"

#include <QList>
#include <QString>

enum class HeaderField { Name, Author, Date, Version, SelectionSize, ButtonSmiley };
inline constexpr int HeaderFieldCount = 6;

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

    // Items becomes one empty entry, Count 1.
    void ResetItems();
    // Appends an empty entry and raises Count; refuses (returns false) at MaxCount.
    bool AppendItem();
    // Removes entry index (-1 does nothing); error 10 for an index outside the table.
    // Count and SelIndex are left to the caller.
    PackError DelSmile(qint32 index);
    // Items becomes empty; Count is left to the caller.
    void EraseItems();

    QString &header(HeaderField field);
    const QString &header(HeaderField field) const;
};

// The key word of a header field as the writer spells it: "Name", "Author", ...
QLatin1StringView headerKey(HeaderField field);
