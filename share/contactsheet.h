// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "packerror.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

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
    // Called now and then, from the threads that draw (one at a time or not): how many of
    // the entries shown are done.
    std::function<void(qsizetype done, qsizetype total)> progress;
    // Set from any thread, the sheet stops soon after and writes nothing (error 32755).
    const std::atomic_bool *cancel = nullptr;
};

// A picture the sheet does not show: a crossed box in its cell, nothing in the page.
struct SheetProblem
{
    enum class Kind {
        Missing,
        NotRegularFile,
        Outside, // of the pack's folder: a full path, a "..", a link leading out
        FileTooLarge,
        TooLarge, // size as its header declares it
        NotPicture,
        Unreadable, // reason in the decoder's words
        PastBudget, // the sheet's pictures came to their cap in all before it
        PastPageBudget, // the page holds as many pictures' bytes as it takes
    };
    Kind kind = Kind::Missing;
    qsizetype entry = 0; // the first entry that names it, in the pack
    int line = 0; // that entry's line in the pack's file, from 1; 0 for an entry not saved
    QString path; // as the entry names it
    QSize size;
    QString reason;
};

// "picture outside the pack's folder: PATH" and the like, in English.
QString sheetProblemText(const SheetProblem &problem);

// What a sheet came to besides its error: the files written, the pictures left out. A
// missing, foreign or misplaced picture is one line per entry that names it, as bundle
// says it; one past a cap or that does not read, one line per picture.
struct SheetReport
{
    QStringList written;
    QList<SheetProblem> problems;
    // Folders beside the images named like staging folders of ours that were not ours to
    // touch, one line each saying why; filled also when the sheet then fails.
    QStringList leftAlone;
};

// At most this many entries go into one image; a larger pack takes several.
inline constexpr int SheetEntriesPerImage = 1024;

// The pack as the picker shows it, as PNG images (the visible entries in cells of its
// SelectionSize, WindowSize columns or 8, each with its pasted code under it, and a title
// line), SheetEntriesPerImage entries at most per image. Needs a QGuiApplication; may run on
// any thread. Each picture is decoded once, several at a time. Empty when cancelled.
QList<QByteArray> sheetImages(
    const SmilePack &pack, const SheetOptions &options, QList<SheetProblem> *problems = nullptr);

// One self-contained HTML5 page: the pictures embedded, a row of picture, codes and pasted
// code per entry, every text escaped. Empty when cancelled.
QByteArray sheetPage(
    const SmilePack &pack, const SheetOptions &options, QList<SheetProblem> *problems = nullptr);

// Writes the sheet of pack to outPath: a page for ".html" or ".htm", images for ".png"
// (OUT-1.png, OUT-2.png, ... when it takes more than one), all or nothing. The report (when
// given) names the files written, the pictures left out and the staging folders left alone.
PackError writeSheet(const SmilePack &pack, const QString &outPath, const SheetOptions &options,
    SheetReport *report = nullptr);

// Lowers the memory Qt's image readers may take for one picture to what a sheet's caps need,
// should a header lie. For the whole process: for a program that reads no other pictures (the
// tool), not the editor, whose picture box shows larger ones. Call before the first sheet.
void limitPictureMemory();

// Whether outPath ends like a sheet writeSheet makes.
bool isSheetName(const QString &outPath);
