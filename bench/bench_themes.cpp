// SPDX-License-Identifier: GPL-3.0-or-later
// Export and import of the largest pack's theme against copying the same files: QFile::copy
// into a folder, and libarchive alone writing them into a package.
#include "benchmain.h"
#include "formatregistry.h"
#include "packfixtures.h"
#include "picturelookup.h"
#include "targetcheck.h"
#include "targetprofile.h"
#include "themearchive.h"
#include "themeexport.h"
#include "themeformat.h"
#include "themeimport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Times theme export, theme import and package writing over one shared pack, next to baselines
// that copy or archive the same files. Fixtures are built on first use and kept for the whole run:
// the pack with its pictures, then one exported theme for each format asked for, all under a
// single temporary folder. Each benchmark fetches its fixture before its loop, then gives every
// iteration a new output folder and deletes it with the clock stopped. main registers the
// benchmarks by name and then runs those the command line selects, so a filtered run builds only
// the fixtures it needs.
QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// The largest pack beside its 32,767 pictures.
const SmilePack &pack()
{
    static const SmilePack made = [] {
        SmilePack p = PackFixtures::largest();
        const QString folder = scratch().filePath(u"pack"_s);
        if (!PackFixtures::writePictures(p, folder))
            qFatal("cannot write the pictures");
        // The pack is given a place on disk beside its pictures; PackDir carries a trailing slash.
        p.PackFile = folder + u"/largest.asl"_s;
        p.PackDir = folder + u'/';
        return p;
    }();
    return made;
}

// Every file below folder, for the baselines to copy.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

// The theme of the format, exported once, for import and the baselines.
const QString &exportedTheme(const QString &format)
{
    static QHash<QString, QString> themes;
    auto found = themes.find(format);
    if (found == themes.end()) {
        const QString dir = scratch().filePath(u"theme-"_s + format);
        if (exportPack(pack(), *themeFormat(format), dir, false).error)
            qFatal("cannot export the theme");
        found = themes.insert(format, dir);
    }
    return *found;
}

// Makes only a name, out-1, then out-2 and so on; callers create the folder themselves. The
// counter is shared by all benchmarks, so no two iterations write to the same place.
QString freshFolder()
{
    static int n = 0;
    return scratch().filePath(u"out-%1"_s.arg(++n));
}

// Keeps the deletion out of the measured time and stops thousands of pictures from piling up with
// each iteration. After an error the loops break before this call, and the folder stays until
// scratch() is destroyed.
void dropFolder(benchmark::State &state, const QString &folder)
{
    state.PauseTiming();
    QDir(folder).removeRecursively();
    state.ResumeTiming();
}

void exportTheme(benchmark::State &state, const QString &format, bool archive)
{
    pack();
    for (auto _ : state) {
        const QString dir = freshFolder();
        QDir().mkpath(dir);
        if (const PackError error
            = exportPack(pack(), *themeFormat(format), dir + u"/theme"_s, archive).error) {
            state.SkipWithError(qPrintable(error.description));
            break;
        }
        dropFolder(state, dir);
    }
}

using CopyFile = bool (*)(const QString &from, const QString &to);

// The same files as the theme holds, each copied by copy into a new folder.
void copyBaseline(benchmark::State &state, const QString &format, CopyFile copy)
{
    const QStringList files = filesBelow(exportedTheme(format));
    for (auto _ : state) {
        const QString dir = freshFolder();
        QDir().mkpath(dir);
        // Stops at the first copy that fails. Only the file name is kept, so files from subfolders
        // land side by side, and names must be unique across the theme: QFile::copy refuses to
        // overwrite an existing file.
        const bool copied = std::all_of(files.cbegin(), files.cend(), [&](const QString &file) {
            return copy(file, dir + u'/' + QFileInfo(file).fileName());
        });
        if (!copied) {
            state.SkipWithError("copy failed");
            break;
        }
        dropFolder(state, dir);
    }
}

bool qtCopy(const QString &from, const QString &to)
{
    return QFile::copy(from, to);
}

// Plain reads and writes, without the sync QFile::copy makes for each copy.
bool plainCopy(const QString &from, const QString &to)
{
    QFile in(from);
    QFile out(to);
    // An empty file counts as copied, since write returns 0 for it and -1 on failure.
    return in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)
        && out.write(in.readAll()) >= 0;
}

void importBack(benchmark::State &state, const QString &format)
{
    const QString theme = exportedTheme(format);
    for (auto _ : state) {
        const QString dir = freshFolder();
        QDir().mkpath(dir);
        // A server's pack without an index is read as that server's, as import --format does.
        const ThemeFormat *forced = themeFormat(format);
        if (!forced->indexPattern().isEmpty())
            forced = nullptr;
        if (const PackError error = importTheme(theme, dir + u"/back.asl"_s, {}, forced).error) {
            state.SkipWithError(qPrintable(error.description));
            break;
        }
        dropFolder(state, dir);
    }
}

// The theme's files written by libarchive alone into a zip, as the package holds them.
void archiveBaseline(benchmark::State &state)
{
    const QString theme = exportedTheme(u"kde"_s);
    const QStringList files = filesBelow(theme);
    for (auto _ : state) {
        const QString dir = freshFolder();
        QDir().mkpath(dir);
        archive *a = archive_write_new();
        archive_write_set_format_zip(a);
        archive_write_set_options(a, "zip:hdrcharset=UTF-8");
        archive_write_open_filename(a, QFile::encodeName(dir + u"/theme.zip"_s).constData());
        for (const QString &file : files) {
            QFile in(file);
            in.open(QIODevice::ReadOnly);
            // Read whole before the header is written, because the entry's size goes into the
            // header ahead of its data.
            const QByteArray bytes = in.readAll();
            archive_entry *entry = archive_entry_new();
            archive_entry_set_pathname_utf8(
                entry, (u"theme/"_s + QFileInfo(file).fileName()).toUtf8().constData());
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            archive_entry_set_size(entry, bytes.size());
            archive_write_header(a, entry);
            archive_write_data(a, bytes.constData(), size_t(bytes.size()));
            archive_entry_free(entry);
        }
        // Closing writes the zip's central directory, so it belongs to the timed work. The handle
        // is freed next on both paths, before the error check can leave the loop.
        const bool closed = archive_write_close(a) == ARCHIVE_OK;
        archive_write_free(a);
        if (!closed) {
            state.SkipWithError("libarchive failed");
            break;
        }
        dropFolder(state, dir);
    }
}

// The package alone, written as export writes it into its staging folder (unsynced; the
// whole is synced once with the folder).
void exportPackage(benchmark::State &state)
{
    const QString theme = exportedTheme(u"kde"_s);
    // Pairs each name inside the package with its source path, once, so that listing the folder is
    // not timed.
    QList<ArchiveMember> members;
    for (const QString &file : filesBelow(theme))
        members.append({ QFileInfo(file).fileName(), file });
    for (auto _ : state) {
        const QString dir = freshFolder();
        QDir().mkpath(dir);
        if (const PackError error
            = writeThemeArchiveFile(dir + u"/theme.zip"_s, ArchiveKind::Zip, u"theme"_s, members)) {
            state.SkipWithError(qPrintable(error.description));
            break;
        }
        dropFolder(state, dir);
    }
}

QList<const TargetProfile *> allTargets()
{
    QList<const TargetProfile *> targets;
    for (const TargetProfile &target : targetProfiles())
        targets.append(&target);
    return targets;
}

// The whole pack against every target, each picture read afresh (cold) or known from an
// earlier check (warm: what the window's check after an edit costs).
void checkTargets(benchmark::State &state, bool warm)
{
    const QList<const TargetProfile *> targets = allTargets();
    PictureFactsCache known;
    if (warm)
        checkForTargets(pack(), targets, known);
    for (auto _ : state) {
        PictureFactsCache fresh;
        const QList<TargetRefusal> refusals
            = checkForTargets(pack(), targets, warm ? known : fresh);
        benchmark::DoNotOptimize(refusals.size());
    }
}

// The least such a check does: each entry's picture found, and its first bytes read once.
void checkTargetsBaseline(benchmark::State &state)
{
    const SmilePack &p = pack();
    for (auto _ : state) {
        FolderListings listings;
        qint64 read = 0;
        for (qsizetype i = 0; i < p.entriesInUse(); ++i) {
            const PictureLookup found = lookUpPicture(p.PackDir, p.Items.at(i).Path, &listings);
            QFile file(found.fileName);
            if (file.open(QIODevice::ReadOnly))
                read += file.read(32).size();
        }
        benchmark::DoNotOptimize(read);
    }
}

void add(const std::string &name, std::function<void(benchmark::State &)> run)
{
    // The lambda holds its own copy of run, since the benchmark is called long after add has
    // returned. Wall time counts the waits on the disk that CPU time would miss; it also adds
    // "/real_time" to the reported name, which bench/figures.cpp strips before looking a name up.
    benchmark::RegisterBenchmark(name.c_str(), [run](benchmark::State &s) { run(s); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

void registerAll()
{
    for (const ThemeFormat *format : themeFormats()) {
        const QString name = format->name();
        // Named through QString: GCC 12 warns falsely on std::string's operator+ here.
        auto named = [&name](QLatin1StringView kind) {
            return (kind + u'/' + name).toStdString();
        };
        add(named("Export"_L1), [name](benchmark::State &s) { exportTheme(s, name, false); });
        add(named("Import"_L1), [name](benchmark::State &s) { importBack(s, name); });
    }
    // Every format's theme holds the same pictures: one baseline for all.
    add("Copy_baseline/largest", [](benchmark::State &s) { copyBaseline(s, u"kde"_s, qtCopy); });
    add("Copy_unsynced/largest", [](benchmark::State &s) { copyBaseline(s, u"kde"_s, plainCopy); });
    add("ExportArchive/kde", [](benchmark::State &s) { exportTheme(s, u"kde"_s, true); });
    add("ExportArchive_baseline/kde", archiveBaseline);
    add("ExportPackage/kde", exportPackage);
    add("CheckTargets/cold", [](benchmark::State &s) { checkTargets(s, false); });
    add("CheckTargets/warm", [](benchmark::State &s) { checkTargets(s, true); });
    add("CheckTargets_baseline/largest", checkTargetsBaseline);
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv, registerAll);
}
