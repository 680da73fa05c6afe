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
};

// Folders read once for many look-ups in a row (every entry of a pack): names in other letter
// case are then found by a hash, not by reading and scanning the folder for each entry. Good
// while the folders do not change.
class FolderListings
{
public:
    // The entries of folder of the kind (QDir::Dirs or QDir::Files), by case-folded name, each
    // list in the folder's listing order.
    const QHash<QString, QStringList> &names(const QString &folder, QDir::Filters kind);

private:
    QHash<QString, QHash<QString, QStringList>> m_folders;
    QHash<QString, QHash<QString, QStringList>> m_files;
};

PictureLookup lookUpPicture(
    const QString &packDir, const QString &path, FolderListings *listings = nullptr);
