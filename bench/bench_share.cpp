// SPDX-License-Identifier: GPL-3.0-or-later
// bundle and unpack of the largest pack against libarchive writing and extracting the same
// files alone, and the contact sheet of 1,024 entries, of the largest pack, and of the largest
// pack naming one huge picture.
#include "benchmain.h"
#include "contactsheet.h"
#include "packbundle.h"
#include "packfixtures.h"
#include "packreader.h"
#include "packunpack.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// The largest pack with a picture for every entry, in a folder of its own.
QString largestPack()
{
    static const QString fileName = [] {
        const QString folder = scratch().filePath(u"Largest"_s);
        const QString packFile = folder + u"/Largest.asl"_s;
        const SmilePack pack = PackFixtures::largest();
        if (!QDir().mkpath(folder) || !PackFixtures::writePictures(pack, folder)
            || !PackFixtures::writePack(pack, packFile))
            qFatal("cannot write the largest pack");
        return packFile;
    }();
    return fileName;
}

// What bundle puts in: the pack file and every picture, by their names below the folder.
QList<std::pair<QString, QString>> packFiles()
{
    const QString folder = QFileInfo(largestPack()).absolutePath();
    QList<std::pair<QString, QString>> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.append({ u"Largest/"_s + QDir(folder).relativeFilePath(path), path });
    }
    std::sort(files.begin(), files.end());
    return files;
}

QString bundled()
{
    static const QString archive = [] {
        const QString name = scratch().filePath(u"largest.zip"_s);
        if (bundlePack(largestPack(), name).failed())
            qFatal("cannot bundle the largest pack");
        return name;
    }();
    return archive;
}

void bundle(benchmark::State &state)
{
    const QString out = scratch().filePath(u"bundle.zip"_s);
    for (auto _ : state) {
        if (bundlePack(largestPack(), out).failed())
            state.SkipWithError("bundle failed");
    }
}

// libarchive alone: the same files, the same zip format, written in one pass.
void bundleBaseline(benchmark::State &state)
{
    const QList<std::pair<QString, QString>> files = packFiles();
    const QByteArray out = QFile::encodeName(scratch().filePath(u"baseline.zip"_s));
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (auto _ : state) {
        archive *a = archive_write_new();
        archive_write_set_format_zip(a);
        archive_write_open_filename(a, out.constData());
        for (const auto &[name, path] : files) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            archive_entry *e = archive_entry_new();
            archive_entry_set_pathname_utf8(e, name.toUtf8().constData());
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_perm(e, 0644);
            archive_entry_set_size(e, file.size());
            archive_write_header(a, e);
            for (qint64 n; (n = file.read(chunk.data(), chunk.size())) > 0;)
                archive_write_data(a, chunk.constData(), size_t(n));
            archive_entry_free(e);
        }
        if (archive_write_close(a) != ARCHIVE_OK)
            state.SkipWithError("libarchive failed");
        archive_write_free(a);
    }
}

// A fresh target folder per run; removing it is not timed.
template<typename Unpack> void unpackInto(benchmark::State &state, Unpack unpack)
{
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = scratch().filePath(u"unpacked-%1"_s.arg(run++));
        state.ResumeTiming();
        if (!unpack(target))
            state.SkipWithError("unpack failed");
        state.PauseTiming();
        QDir(target).removeRecursively();
        state.ResumeTiming();
    }
}

void unpack(benchmark::State &state)
{
    unpackInto(state,
        [](const QString &target) { return !unpackPack(bundled(), target).error.isError(); });
}

// libarchive alone, with its secure extraction flags.
void unpackBaseline(benchmark::State &state)
{
    unpackInto(state, [](const QString &target) {
        if (!QDir().mkpath(target))
            return false;
        archive *in = archive_read_new();
        archive_read_support_format_zip(in);
        archive *disk = archive_write_disk_new();
        archive_write_disk_set_options(disk,
            ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT
                | ARCHIVE_EXTRACT_NO_OVERWRITE);
        bool ok = archive_read_open_filename(in, QFile::encodeName(bundled()).constData(), 1 << 16)
            == ARCHIVE_OK;
        archive_entry *e = nullptr;
        while (ok && archive_read_next_header(in, &e) == ARCHIVE_OK) {
            const QByteArray path
                = QFile::encodeName(target + u'/' + QString::fromUtf8(archive_entry_pathname(e)));
            archive_entry_set_pathname(e, path.constData());
            ok = archive_write_header(disk, e) == ARCHIVE_OK;
            const void *buffer = nullptr;
            size_t size = 0;
            la_int64_t offset = 0;
            while (ok && archive_read_data_block(in, &buffer, &size, &offset) == ARCHIVE_OK)
                ok = archive_write_data_block(disk, buffer, size, offset) >= ARCHIVE_WARN;
            ok = ok && archive_write_finish_entry(disk) >= ARCHIVE_WARN;
        }
        archive_write_free(disk);
        archive_read_free(in);
        return ok;
    });
}

void sheet(benchmark::State &state)
{
    SmilePack pack = PackFixtures::firstEntries(SheetEntriesPerImage);
    pack.PackDir = QFileInfo(largestPack()).absolutePath() + u'/';
    const QString out = scratch().filePath(u"sheet.png"_s);
    for (auto _ : state) {
        if (writeSheet(pack, out, {}))
            state.SkipWithError("sheet failed");
    }
}

void sheetOfLargest(benchmark::State &state)
{
    SmilePack pack = PackFixtures::largest();
    pack.PackDir = QFileInfo(largestPack()).absolutePath() + u'/';
    const QString out = scratch().filePath(u"largest.png"_s);
    for (auto _ : state) {
        if (writeSheet(pack, out, {}))
            state.SkipWithError("sheet failed");
    }
}

// Every entry of the largest pack names one PNG of 5,600 by 5,600 pixels (a few kilobytes):
// what a hostile pack would ask a sheet to decode 32,767 times.
void sheetOfHugePicture(benchmark::State &state)
{
    const QString folder = scratch().filePath(u"Huge"_s);
    QImage huge(5600, 5600, QImage::Format_Mono);
    huge.fill(1);
    if (!QDir().mkpath(folder) || !huge.save(folder + u"/huge.png"_s, "PNG"))
        qFatal("cannot write the huge picture");
    SmilePack pack = PackFixtures::largest();
    for (SmileItem &item : pack.Items)
        item.Path = u"huge.png"_s;
    pack.PackDir = folder + u'/';
    const QString out = scratch().filePath(u"huge-sheet.png"_s);
    for (auto _ : state) {
        SheetReport report;
        if (writeSheet(pack, out, {}, &report) || report.problems.size() != 1)
            state.SkipWithError("sheet failed");
    }
}

void registerAll()
{
    using Run = void (*)(benchmark::State &);
    const std::pair<const char *, Run> runs[] = { { "Bundle/largest", bundle },
        { "Bundle_baseline/largest", bundleBaseline }, { "Unpack/largest", unpack },
        { "Unpack_baseline/largest", unpackBaseline }, { "Sheet/1024", sheet },
        { "Sheet/largest", sheetOfLargest }, { "Sheet/largest_huge_picture", sheetOfHugePicture } };
    for (const auto &[name, run] : runs)
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv, registerAll);
}
