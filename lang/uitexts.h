// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <array>

// Texts of the main window beyond the caption table.
enum class UiText {
    Hidden,
    Undo,
    Redo,
    SaveQuestion, // "%1" stands for the pack's file name
    NewPackName, // the name in the question for a pack without a file
    SaveAnswer,
    DiscardAnswer,
    CancelAnswer,
    Preview,
    ExportCommand,
    ImportCommand,
    ThemeFilter, // "%1" the chat program, "%2" the pattern of its package
    ServerFilter, // "%1" the server, "%2" its package's extension, "%3" the patterns
    ThemesFilter, // "%1" the patterns of every theme's index file and package
    ExportNames, // "%1" the server; the entries it names otherwise follow, one a line
    GoOnAnswer,
    DetailsTitle, // "%1" the server
    DetailsLicense,
    DetailsHomepage,
    DetailsCategory,
    DetailsDescription,
    FitPictures, // the export's check box: a server's pictures made to fit it
    ExportLost, // "%1" the chat program; the format's losses follow, one a line
    ImportLost, // what the pack could not take follows, one a line
    ExportFailed, // "%1" the error number; the reason follows
    ImportFailed,
    AddPictures,
    MoveUp,
    MoveDown,
    Find,
    FindNext,
    UnusedPictures,
    PicturesAdded, // "%1": how many
    PicturesSkipped, // "%1": their names
    PicturesUnreadable, // "%1": their names
    TooManySmileys,
    NotFound,
    NoUnusedPictures,
    AddAnswer,
    CloseAnswer,
    AllPicturesFilter, // "%1" the patterns
    ExportTitle,
    ImportThemeTitle,
    ImportPackTitle,
    PictureMissing,
    TooManyLoaded, // "%1": how many entries were not loaded
    BundleCommand,
    BundleFilter, // "%1" the kind of archive, "%2" its pattern
    BundleRefused, // the pack's problems follow, one a line
    BundleFailed, // "%1" the error number; the reason follows
    BundleDone, // "%1" the archive's file name
    ArchiveFilter, // "%1" the patterns of the archives Open unpacks
    UnpackFailed, // "%1" the error number; the reason follows
    UnpackFolderTitle,
    UnpackWhichPack,
    UnpackPackRefused, // "%1" the error number; the reason follows
    // Folders named like staging folders of ours that a command found and did not touch: the
    // lead-in, then one line each, "%1" the folder and "%2" why in the tool's words.
    LeftAlone,
    LeftAloneFolder,
    // Save As into a folder its pictures are not found from: "%1" the folder, "%2" how many
    PicturesLeftBehind,
    CopyAnswer,
    KeepPathsAnswer,
    CopyFailed, // "%1" the error number; the reason follows
    SaveSheet,
    SheetPictureFilter,
    SheetPageFilter,
    SheetFailed, // "%1" the error number; the reason follows
    SheetWithHidden,
    SheetProgress, // "%1" the file being written
    SheetDone, // "%1" the file written ("first … last" of several)
    SheetLeftOut, // the pictures not shown follow, one a line
    SheetPictureMissing, // "%1" the picture as the entry names it, here and below
    SheetPictureNotFile,
    SheetPictureOutside,
    SheetPictureFileTooLarge,
    SheetPictureTooLarge, // "%2" its width and height
    SheetPictureNotPicture,
    SheetPictureUnreadable,
    SheetPicturePastBudget, // "%2" the megapixels a sheet decodes in all
    SheetPicturePastPage, // "%2" the MiB of pictures a page embeds
    SheetCount, // "%1" the number of smileys shown
    SheetHidden,
    SheetPicture,
    SheetCodes,
    SheetPastedCode,
    SheetLanguage, // the HTML page's language code
    // Why a command over files failed, by its error number; "%1" the tool's own words for it.
    ReasonTooLarge,
    ReasonFileNotFound,
    ReasonDiskFull,
    ReasonPermission,
    ReasonFileAccess,
    ReasonFolderNotFound,
    ReasonNoPack,
    ReasonNoEntry,
    ReasonOther,
    // Why a file named to write was not written: a file of the user's would be lost.
    ReasonOutputLink,
    ReasonOutputPacksOwn,
    // What keeps a pack from being published: "%1" its line, "%2" the picture's path, "%3" the
    // number its entry's row shows in the list.
    ProblemMissing,
    ProblemNotRegularFile,
    ProblemOutside,
    ProblemLeftOut, // "%1" how many entry lines, "%2" the cap
    // What unpack would refuse: "%1" the entry's line, "%2" the picture's path, "%3" the cap.
    ProblemTooLarge,
    ProblemArchiveName,
    ProblemTotalTooLarge, // "%1" the cap in bytes
    ProblemTooMany, // "%1" the cap of files and folders
    // Checking for servers: the command, its dialog, what the export says first, and each limit
    // an entry breaks, as the list's tooltips and the picture's box say it.
    CheckForCommand,
    CheckForTitle,
    CheckForLead,
    CheckForNone,
    ExportRefusals, // "%1" the server; its refusals follow, one a line
    RefusalEntry, // "%1" the entry's number, "%2" what a server refuses of it
    ThousandsSeparator, // between the thousands of a number: "312,004"
    RefusalType, // what a server refuses: "%1" the server, "%2" what the entry has, "%3" the limit
    RefusalNoType,
    RefusalBytes,
    RefusalAcross,
    RefusalDown,
    RefusalPixels,
    RefusalSize,
    RefusalSquare,
    RefusalFrames,
    RefusalStill,
    RefusalName,
    RefusalPerPack,
    // The preview
    PreviewTitle, // "%1" the pack's file name
    PreviewButton,
    PreviewMessage,
    MessagePlaceholder,
    StrictCodes,
    NoConflicts,
    ConflictCount, // "%1": how many
    LookingForConflicts,
    ConflictShared, // "%1" the entry, "%2" the code, "%3" the entry that has it first
    ConflictRepeated, // "%1" the entry, "%2" the code
    ConflictNoCode, // "%1" the entry
    ConflictPaste, // "%1" the entry, "%2" the pasted code
    NoCodes,
    ButtonNoPicture, // "%1" the code, "%2" the entry
    ButtonNoSmiley, // "%1" the code
    ButtonNotSet,
    PickerGridName,
    ConflictsName,
    // What a screen reader says of the controls without a caption of their own
    ListName,
    ListDescription,
    PickerName,
    PickerDescription,
    // What an export or import could not keep, one text per kind of loss, in the formats' order
    // of kinds; "%1".. their values.
    WarningMore, // "%1": how many names were not listed
    WarningNoPicture,
    WarningPicturesMissing,
    WarningNoCode,
    WarningControlCharacters,
    WarningNoHiddenFlag,
    WarningValueNotKept,
    WarningSelectionSizeNotKept,
    WarningHeaderNotKept,
    WarningFolderName,
    WarningHeaderMarkup,
    WarningLongWords,
    WarningVersionSpaces,
    WarningDateNotKept,
    WarningEmptyCodes,
    WarningSectionsNotRead,
    WarningDescriptionNotKept,
    WarningIconsWithoutPicture,
    WarningCodesWithSpace,
    WarningNotPictures,
    WarningFromOutside,
    WarningFolderTaken,
    WarningPastCap,
    WarningRenamed,
    WarningTypeRefused,
    WarningBytesOverCap,
    WarningPixelsOverCap,
    WarningDetailsNotKept,
    WarningFieldsNotRead,
    WarningNotFetched,
    WarningRecordsSkipped,
    WarningFitted,
    WarningNotFitted,
};
inline constexpr int UiTextCount = int(UiText::WarningNotFitted) + 1;

struct UiTextRow
{
    UiText id;
    QLatin1StringView section;
    QLatin1StringView key;
    QString russian;
    QString english;
};

// One row per UiText, in its order.
const QList<UiTextRow> &uiTextTable();

// Each text comes from the language file when that has its key (an empty value counts);
// otherwise it is built in, in the language the About window chooses (isRussianInterface).
class UiTexts
{
public:
    UiTexts();
    static UiTexts load(const QString &langFile, const QString &fileMenuCaption);

    QString text(UiText id) const { return m_texts[static_cast<int>(id)]; }

private:
    std::array<QString, UiTextCount> m_texts;
};
