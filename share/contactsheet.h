#pragma once

#include "packerror.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct SmilePack;

// The words a sheet shows besides the pack's own texts; English unless the caller has others.
struct SheetTexts
{
    QString count = QStringLiteral("%1 smileys"); // "%1" the number of entries shown
    QString hidden = QStringLiteral("hidden");
    QString picture = QStringLiteral("Picture");
    QString codes = QStringLiteral("Codes");
    QString pastedCode = QStringLiteral("Pasted code");
    QString language = QStringLiteral("en"); // of the HTML page
};

struct SheetOptions
{
    bool withHidden = false; // hidden entries too, marked
    SheetTexts texts;
};

// At most this many entries go into one image; a larger pack takes several.
inline constexpr int SheetEntriesPerImage = 1024;

// The pack as the picker shows it, as PNG images (the visible entries in cells of its
// SelectionSize, WindowSize columns or 8, each with its pasted code under it, and a title
// line), SheetEntriesPerImage entries at most per image. Needs a QGuiApplication.
QList<QByteArray> sheetImages(const SmilePack &pack, const SheetOptions &options);

// One self-contained HTML5 page: the pictures embedded, a row of picture, codes and pasted
// code per entry, every text escaped.
QByteArray sheetPage(const SmilePack &pack, const SheetOptions &options);

// Writes the sheet of pack to outPath: a page for ".html" or ".htm", images for ".png"
// (OUT-1.png, OUT-2.png, ... when it takes more than one), all or nothing. On success
// written names the files.
PackError writeSheet(const SmilePack &pack, const QString &outPath, const SheetOptions &options,
    QStringList *written = nullptr);

// Whether outPath ends like a sheet writeSheet makes.
bool isSheetName(const QString &outPath);
