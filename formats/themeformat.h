// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "archivekind.h"
#include "filebytes.h"
#include "headerfield.h"
#include "targetprofile.h"
#include "theme.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QList>
#include <QSize>
#include <QString>

// The largest index file read or written. A pack's codes and picture names, as large as a pack
// may be, fit in an index of about the pack's size, so that what export writes imports back.
inline constexpr qint64 MaxIndexBytes = MaxPackFileSize;
// The deepest an index's elements or values may nest, the root being level 1. What the
// programs write nests five levels at most; every reader refuses a deeper index alike, so that
// no format takes a hostile file that another refuses, and none recurses without bound.
inline constexpr int MaxIndexDepth = 32;

// What a chat server's pack may say of itself that a pack's header does not.
enum class ThemeDetail { License, Homepage, Category, Description, BaseUrl };

struct NameRule;

// One chat program's theme format: its index file, what it holds and how it is written and read.
class ThemeFormat
{
public:
    virtual ~ThemeFormat() = default;

    // The name the tool and the editor know it by ("kde", "pidgin", ...).
    virtual QLatin1StringView name() const = 0;
    // The chat program, as its users know it ("Pidgin").
    virtual QLatin1StringView programName() const = 0;
    // The index file inside the theme folder; empty for a format that has none (its pictures
    // named by the emoji's names).
    virtual QLatin1StringView indexFile() const = 0;
    // The index file as written into a theme folder of this name.
    virtual QString indexFileFor(const QString &folderName) const
    {
        Q_UNUSED(folderName);
        return indexFile();
    }
    // The index file of the format in folder, as a name in it; empty when it holds none.
    virtual QString indexFileIn(const QString &folder) const;
    // True when a file of this name is one of the format's index files.
    virtual bool isIndexFile(const QString &fileName) const
    {
        return !indexFile().isEmpty() && fileName == indexFile();
    }
    // The index files' names as a file dialog's pattern; empty for a format without one.
    virtual QString indexPattern() const { return indexFile(); }
    // A folder that holds no index of any format is read as a theme of this one.
    virtual bool readsBareFolder() const { return false; }
    virtual ArchiveKind archiveKind() const { return ArchiveKind::Zip; }
    // The archive's extension, without the dot.
    virtual QLatin1StringView archiveExtension() const { return QLatin1StringView("zip"); }
    // The archive holds the theme's files at its root, not in a folder of the theme's name.
    virtual bool archiveAtRoot() const { return false; }
    // The suffix of a second folder and archive that take the hidden entries, when asked for.
    virtual QLatin1StringView hiddenSetSuffix() const { return {}; }
    // What the program needs the theme folder's name to end in; empty when any name will do.
    virtual QLatin1StringView folderSuffix() const { return {}; }

    virtual bool holdsHidden() const { return false; }
    virtual bool holdsDetail(ThemeDetail) const { return false; }
    // The server this format's pack is imported into; nullptr for a chat program's theme.
    // Its limits are the ones below, so that export and check answer alike.
    virtual const TargetProfile *targetProfile() const { return nullptr; }
    // A chat server's format: each emoji has one name of this rule, and its picture is a file
    // of its own named after it, in pictureFolder().
    virtual const NameRule *nameRule() const
    {
        const TargetProfile *target = targetProfile();
        return target ? target->nameRule : nullptr;
    }
    virtual QLatin1StringView pictureFolder() const { return {}; }
    // The picture types ("png", "gif") the program takes, by content; empty: any picture.
    QList<QLatin1StringView> pictureTypes() const
    {
        const TargetProfile *target = targetProfile();
        return target ? target->types : QList<QLatin1StringView>();
    }
    // The largest picture the program takes, in bytes, in pixels across and down, in pixels
    // all told; 0 or an invalid size: no limit.
    qint64 maxPictureBytes() const
    {
        const TargetProfile *target = targetProfile();
        return target ? target->maxBytes : 0;
    }
    QSize maxPictureSize(QLatin1StringView type) const
    {
        const TargetProfile *target = targetProfile();
        return target ? maxSizeFor(*target, type) : QSize();
    }
    qint64 maxPicturePixels(QLatin1StringView type) const
    {
        const TargetProfile *target = targetProfile();
        return target ? maxPixelsFor(*target, type) : 0;
    }
    // Header fields the index file holds. Where it holds no Name, the folder's name is the
    // theme's name.
    virtual bool holds(HeaderField field) const = 0;
    // Each entry needs a picture file of its own (the index is keyed by file).
    virtual bool needsOwnFiles() const { return false; }
    // The theme's name as the folder name gives it, for a format whose index names none.
    virtual QString nameFromFolder(const QString &folderName) const { return folderName; }
    // True when the chat program would not load a theme folder of this name (it wants
    // folderSuffix()).
    virtual bool wantsOtherFolderName(const QString &) const { return false; }

    // The index file for theme; what the format cannot say goes into warnings.
    virtual QByteArray write(const Theme &theme, QList<ThemeWarning> &warnings) const = 0;
    // Parses an index file; on failure returns false with a one-line reason in error.
    virtual bool read(QByteArrayView bytes, Theme &theme, QString &error) const = 0;
    // Reads a theme that has no index file from the files of its folder (canonical), within
    // maxFiles; false with a reason when the folder holds none.
    virtual bool readFolder(
        const QString &folder, qint64 maxFiles, Theme &theme, QString &error) const;
};
