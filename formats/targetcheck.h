// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QLatin1StringView>
#include <QList>
#include <QSize>
#include <QString>

struct SmilePack;
struct TargetProfile;

// What the checks need of one picture file, read from its first bytes and its blocks.
struct PictureFacts
{
    QLatin1StringView type; // by content; empty: no picture type known
    qint64 bytes = 0;
    QSize size; // invalid when the header says none
    int frames = 0; // 1 for a still picture
};

PictureFacts readPictureFacts(const QString &fileName);

class FolderListings;

// Each picture file read once, however many entries name it, and each entry's path looked up
// once in its pack's folder. The window keeps one across checks, so that a check after an edit
// reads only the pictures and looks up only the paths it has not seen; a file changed on disk
// behind it is seen by the next window.
class PictureFactsCache
{
public:
    const PictureFacts &facts(const QString &fileName);
    // The file path names below packDir, as the editor finds it; empty when there is none.
    QString pictureFile(const QString &packDir, const QString &path, FolderListings &listings);

private:
    QHash<QString, PictureFacts> m_facts;
    QString m_packDir;
    QHash<QString, QString> m_files; // by path, in m_packDir
};

// One limit of one target that one entry breaks.
struct TargetRefusal
{
    enum class Kind {
        Type, // found: the type found (empty: none); the types taken
        Bytes,
        Across,
        Down,
        Pixels,
        Size, // the one size taken
        Square,
        Frames,
        Still, // an animation in a type the server shows only the first frame of
        Name, // name: the server's own; given: the name the export gives instead
        PerPack, // found: the emoji the target would get; this entry the first past the cap
    };

    const TargetProfile *target = nullptr;
    qsizetype entry = 0; // counted from 0
    Kind kind = Kind::Type;
    qint64 found = 0;
    qint64 limit = 0;
    QSize size; // found, for Size and Square
    QString name;
    QString given;
    QLatin1StringView type;
};

// What a picture breaks of target's limits, entry left 0.
QList<TargetRefusal> pictureRefusals(const PictureFacts &facts, const TargetProfile &target);

// Every limit of every target that the pack's entries break, in entry order and, for one
// entry, in targets' order. An entry without a picture file is left to the ordinary check.
// Names are given as the target's export gives them. Linear in the entries; each distinct
// picture is read once through cache.
QList<TargetRefusal> checkForTargets(
    const SmilePack &pack, const QList<const TargetProfile *> &targets, PictureFactsCache &cache);

// The tool's line for a refusal, after "Smile № N: ": "312,004 bytes, mastodon takes
// 262,143 at most".
QString refusalText(const TargetRefusal &refusal);
// 312004 as "312,004".
QString groupedNumber(qint64 number, QChar separator = u',');
