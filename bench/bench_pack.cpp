// SPDX-License-Identifier: GPL-3.0-or-later
// LoadPack and SavePack against the floor Qt sets for the same bytes: decoding them and
// finding their line ends, encoding the same text and writing it in one call.
#include "benchmain.h"
#include "filebytes.h"
#include "packfixtures.h"
#include "packreader.h"
#include "packsource.h"
#include "packwriter.h"
#include "slicedsave.h"
#include "textcodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct Fixture
{
    const char *name;
    SmilePack pack;
    QString fileName; // the pack as SavePack wrote it
};

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

Fixture &fixture(int which)
{
    static std::array<Fixture, 2> fixtures = [] {
        std::array<Fixture, 2> made { Fixture { "largest", PackFixtures::largest(), {} },
            Fixture { "long_fields", PackFixtures::longFields(), {} } };
        for (Fixture &f : made) {
            f.fileName = scratch().filePath(QLatin1StringView(f.name) + u".asl"_s);
            if (!PackFixtures::writePack(f.pack, f.fileName))
                qFatal("cannot write the fixture %s", f.name);
            f.pack.PackFile = scratch().filePath(QLatin1StringView(f.name) + u"-saved.asl"_s);
        }
        return made;
    }();
    return fixtures[which];
}

// What the runs before wrote goes to the disk before each run, untimed: a save's sync also
// waits for whatever the file system still has to write, up to 131 MB of the long fields'
// saves and the discard of the blocks of the files they replaced. Without this, a figure and
// its baseline pay for whichever cases the random order put before them.
void settleDisk()
{
    const int folder
        = ::open(QFile::encodeName(scratch().path()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder < 0)
        qFatal("cannot open the scratch folder");
    ::syncfs(folder);
    ::close(folder);
}

QByteArray fileBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(fileName));
    return file.readAll();
}

void loadPack(benchmark::State &state, int which)
{
    const Fixture &f = fixture(which);
    SmilePack pack;
    pack.PackFile = f.fileName;
    for (auto _ : state) {
        const LoadResult result = LoadPack(pack);
        benchmark::DoNotOptimize(result.rows.size());
    }
    if (pack.Count != SmilePack::MaxCount)
        state.SkipWithError("the pack did not read back whole");
}

// The same file read, decoded in one call and scanned once for its line ends.
void loadBaseline(benchmark::State &state, int which)
{
    const Fixture &f = fixture(which);
    qsizetype lines = 0;
    for (auto _ : state) {
        QFile file(f.fileName);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot open the fixture");
        const QByteArray bytes = file.readAll();
        QStringDecoder decoder("windows-1251");
        const QString text = decoder.decode(bytes);
        lines = 0;
        const char *at = bytes.constData();
        const char *const end = at + bytes.size();
        while ((at = static_cast<const char *>(std::memchr(at, '\n', end - at)))) {
            ++lines;
            ++at;
        }
        benchmark::DoNotOptimize(text.constData());
        benchmark::DoNotOptimize(lines);
    }
    if (lines != SmilePack::MaxCount + 8)
        state.SkipWithError("the baseline did not see every line");
}

// LoadPack's first steps on their own, each including the ones before it, so that the rest of
// LoadPack (the lines' kinds, the quotes of each entry line, the entry table and the list
// labels) shows as the difference: reading the file; decoding it as LoadPack does (looking for
// ASCII and UTF-8 first); finding the lines and their byte offsets.
enum class LoadStep { Read, Decode, Lines };

// What LoadPack spends on the pack it replaces: its entries and its source freed.
void loadTeardown(benchmark::State &state, int which)
{
    SmilePack pack;
    pack.PackFile = fixture(which).fileName;
    for (auto _ : state) {
        state.PauseTiming();
        if (LoadPack(pack).error)
            state.SkipWithError("cannot read the fixture");
        state.ResumeTiming();
        pack.EraseItems();
        pack.source.reset();
    }
}

void loadStep(benchmark::State &state, int which, LoadStep step)
{
    const Fixture &f = fixture(which);
    qsizetype lines = 0;
    for (auto _ : state) {
        QByteArray bytes;
        if (readWholeFile(f.fileName, bytes))
            state.SkipWithError("cannot read the fixture");
        if (step == LoadStep::Read) {
            benchmark::DoNotOptimize(bytes.constData());
        } else if (step == LoadStep::Decode) {
            const QString text = decodePackBytes(bytes);
            benchmark::DoNotOptimize(text.constData());
        } else {
            lines = makePackSource(std::move(bytes))->lines.size();
        }
    }
    if (step == LoadStep::Lines && lines < SmilePack::MaxCount + 8)
        state.SkipWithError("the line table did not see every line");
}

void savePack(benchmark::State &state, int which)
{
    const Fixture &f = fixture(which);
    for (auto _ : state) {
        if (SavePack(f.pack))
            state.SkipWithError("SavePack failed");
    }
    if (fileBytes(f.pack.PackFile) != fileBytes(f.fileName))
        state.SkipWithError("SavePack wrote other bytes than the fixture");
}

// A new pack's save up to its first steps, each with the ones before it, so that the rest (the
// sync and the rename) shows as the difference from SavePack: the temporary file opened beside
// the old one; the bytes made in slices as SavePack makes them, not written; and written. The
// temporary file is dropped unsynced.
enum class SaveStep { Open, Make, Write };

void saveStep(benchmark::State &state, int which, SaveStep step)
{
    const Fixture &f = fixture(which);
    for (auto _ : state) {
        SafeFileWriter file(f.pack.PackFile);
        if (file.open())
            state.SkipWithError("cannot open the temporary file");
        if (step != SaveStep::Open) {
            const SlicedSave saved = writeNewPackInSlices(
                f.pack, [&file, step](qint64 at, QByteArrayView bytes) -> PackError {
                    if (step == SaveStep::Write)
                        return file.writeAt(at, bytes);
                    benchmark::DoNotOptimize(bytes.data());
                    return {};
                });
            if (saved.error || !saved.readsBack)
                state.SkipWithError("the bytes were not made as SavePack makes them");
        }
        file.cancel();
    }
}

// The same bytes written through QSaveFile, as any save that keeps the old file must (the
// baseline of the saves of a pack read from a file, too).
void saveBaseline(benchmark::State &state, int which)
{
    const Fixture &f = fixture(which);
    const QByteArray bytes = packBytes(f.pack);
    const QString target = f.pack.PackFile + u"-baseline"_s;
    for (auto _ : state) {
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
            || file.write(bytes) != bytes.size() || !file.commit())
            state.SkipWithError("cannot write the baseline file");
    }
    if (fileBytes(target) != fileBytes(f.fileName))
        state.SkipWithError("the baseline wrote other bytes than the fixture");
}

// Not a baseline: the same text encoded in one call and written through QSaveFile, the floor
// of a save that keeps the old file on any failure.
void saveFloor(benchmark::State &state, int which)
{
    const Fixture &f = fixture(which);
    const QString text = packText(f.pack);
    const QString target = f.pack.PackFile + u"-floor"_s;
    for (auto _ : state) {
        QStringEncoder encoder("windows-1251");
        const QByteArray bytes = encoder.encode(text);
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
            || file.write(bytes) != bytes.size() || !file.commit())
            state.SkipWithError("cannot write the floor file");
    }
}

// The fixture file as read, edited in the middle entry or not.
SmilePack readFixture(int which, bool edited)
{
    SmilePack pack;
    pack.PackFile = fixture(which).fileName;
    if (LoadPack(pack).error || pack.Count != SmilePack::MaxCount)
        qFatal("cannot read the fixture %s", fixture(which).name);
    if (edited)
        pack.setField(pack.Count / 2, EntryField::Smiles, u":-) :) =)"_s);
    pack.PackFile = scratch().filePath(
        QLatin1StringView(fixture(which).name) + (edited ? u"-edited.asl"_s : u"-resaved.asl"_s));
    return pack;
}

// SavePack of a pack read from a file: unchanged, or after one edit in the middle.
void saveRead(benchmark::State &state, int which, bool edited)
{
    const SmilePack pack = readFixture(which, edited);
    for (auto _ : state) {
        if (SavePack(pack))
            state.SkipWithError("SavePack failed");
    }
    const QByteArray expected = packBytes(pack);
    if (fileBytes(pack.PackFile) != expected
        || (expected == fileBytes(fixture(which).fileName)) == edited)
        state.SkipWithError("SavePack wrote other bytes than expected");
}

// The same bytes written through QSaveFile, as any save that keeps the old file must.
void saveReadBaseline(benchmark::State &state, int which, bool edited)
{
    const SmilePack pack = readFixture(which, edited);
    const QByteArray bytes = packBytes(pack);
    const QString target = pack.PackFile + u"-baseline"_s;
    for (auto _ : state) {
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
            || file.write(bytes) != bytes.size() || !file.commit())
            state.SkipWithError("cannot write the baseline file");
    }
}

void registerAll()
{
    using Run = std::function<void(benchmark::State &, int)>;
    const std::array<std::pair<const char *, Run>, 16> kinds { {
        { "LoadPack", loadPack },
        { "LoadPack_baseline", loadBaseline },
        { "LoadStep_read",
            [](benchmark::State &s, int w) {
                loadStep(s, w, LoadStep::Read);
            } },
        { "LoadStep_decode",
            [](benchmark::State &s, int w) {
                loadStep(s, w, LoadStep::Decode);
            } },
        { "LoadStep_lines",
            [](benchmark::State &s, int w) {
                loadStep(s, w, LoadStep::Lines);
            } },
        { "LoadStep_teardown", loadTeardown },
        { "SaveStep_open",
            [](benchmark::State &s, int w) {
                saveStep(s, w, SaveStep::Open);
            } },
        { "SaveStep_make",
            [](benchmark::State &s, int w) {
                saveStep(s, w, SaveStep::Make);
            } },
        { "SaveStep_write",
            [](benchmark::State &s, int w) {
                saveStep(s, w, SaveStep::Write);
            } },
        { "SavePack", savePack },
        { "SavePack_baseline", saveBaseline },
        { "SavePack_floor", saveFloor },
        { "SaveUnchanged",
            [](benchmark::State &s, int w) {
                saveRead(s, w, false);
            } },
        { "SaveUnchanged_baseline",
            [](benchmark::State &s, int w) {
                saveReadBaseline(s, w, false);
            } },
        { "SaveOneEdit",
            [](benchmark::State &s, int w) {
                saveRead(s, w, true);
            } },
        { "SaveOneEdit_baseline",
            [](benchmark::State &s, int w) {
                saveReadBaseline(s, w, true);
            } },
    } };
    for (int which : { 0, 1 }) {
        for (const auto &[kind, run] : kinds) {
            const std::string name = std::string(kind) + "/" + fixture(which).name;
            benchmark::RegisterBenchmark(name.c_str(),
                [run, which](benchmark::State &state) {
                    settleDisk();
                    run(state, which);
                })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
}

// bench_pack --write-fixtures FOLDER: the fixture packs as files, for measurements outside.
int writeFixtures(const QString &folder)
{
    for (int which : { 0, 1 }) {
        const Fixture &f = fixture(which);
        const QString fileName = folder + u'/' + QLatin1StringView(f.name) + u".asl"_s;
        if (!PackFixtures::writePack(f.pack, fileName)) {
            qWarning("cannot write %s", qPrintable(fileName));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write-fixtures") == 0) {
        QCoreApplication app(argc, argv);
        return writeFixtures(QString::fromLocal8Bit(argv[2]));
    }
    return runBenchmarks<QCoreApplication>(argc, argv, registerAll);
}
