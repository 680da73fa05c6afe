#pragma once

#include "archivekind.h"
#include "filebytes.h"
#include "headerfield.h"
#include "theme.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QList>
#include <QString>

// The largest index file read or written. A pack's codes and picture names, as large as a pack
// may be, fit in an index of about the pack's size, so that what export writes imports back.
inline constexpr qint64 MaxIndexBytes = MaxPackFileSize;
// The deepest an index's elements or values may nest, the root being level 1. What the
// programs write nests five levels at most; every reader refuses a deeper index alike, so that
// no format takes a hostile file that another refuses, and none recurses without bound.
inline constexpr int MaxIndexDepth = 32;

// One chat program's theme format: its index file, what it holds and how it is written and read.
class ThemeFormat
{
public:
    virtual ~ThemeFormat() = default;

    // The name the tool and the editor know it by ("kde", "pidgin", ...).
    virtual QLatin1StringView name() const = 0;
    // The chat program, as its users know it ("Pidgin").
    virtual QLatin1StringView programName() const = 0;
    // The index file inside the theme folder.
    virtual QLatin1StringView indexFile() const = 0;
    virtual ArchiveKind archiveKind() const { return ArchiveKind::Zip; }
    // The archive's extension, without the dot.
    virtual QLatin1StringView archiveExtension() const { return QLatin1StringView("zip"); }
    // What the program needs the theme folder's name to end in; empty when any name will do.
    virtual QLatin1StringView folderSuffix() const { return {}; }

    virtual bool holdsHidden() const { return false; }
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
};
