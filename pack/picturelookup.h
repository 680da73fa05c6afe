// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QHash>
#include <QString>
#include <QStringList>

// Where an entry's picture is: packDir joined with path, "\" read as a folder separator, and
// a name in other letter case taken when the exact one is missing (packs come from systems
// whose file names ignore case).
struct PictureLookup
{
    bool found = false;
    QString fileName; // the existing file; empty for a folder or an empty name
    // A folder's listing showed it as a file, not a link to one: no need to ask again.
    bool listedAsFile = false;
};

// Folders read once for many look-ups in a row (every entry of a pack): a name, in any letter
// case, is then found by a hash, not by asking the file system or reading the folder again for
// each entry. Good while the folders do not change.
class FolderListings
{
public:
    // The entry of folder named like name (the exact name first, then any letter case) that
    // is of the kind (QDir::Dirs or QDir::Files); empty when there is none.
    // *listedAsFile (when given) tells whether the entry found is a file, not a link, as
    // the listing showed it.
    QString match(const QString &folder, const QString &name, QDir::Filters kind,
        bool *listedAsFile = nullptr);
    // The visible files of folder whose names start with prefix in any letter case, sorted
    // by name.
    QStringList filesStartingWith(const QString &folder, const QString &prefix);

private:
    struct Listed
    {
        QString name;
        bool symLink = false; // what it reaches is known only by asking
    };
    struct Listing
    {
        QHash<QString, QList<Listed>> byFoldedName; // each list sorted by name
        QStringList foldedSorted; // filled on first need
    };
    Listing &listing(const QString &folder, QDir::Filters kind);

    QHash<QString, Listing> m_folders;
    QHash<QString, Listing> m_files;
    QHash<QString, QString> m_matchedFolders; // folder + '/' + name -> the folder found
    QHash<QString, PictureLookup> m_pictures; // by the full name looked up
    // A picture's folder as named (up to its last "/") -> the folder found, empty for none:
    // the pictures of a pack mostly share a few folders.
    QHash<QString, QString> m_pictureFolders;

    friend PictureLookup lookUpPicture(const QString &, const QString &, FolderListings *);
    friend PictureLookup resolveInListings(const QString &, FolderListings &);
};

PictureLookup lookUpPicture(
    const QString &packDir, const QString &path, FolderListings *listings = nullptr);
