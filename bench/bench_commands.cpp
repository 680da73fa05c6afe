// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that walk a whole pack or theme, at 1k to 32,767 entries, so that their growth
// shows: a step that grows with the square of its work costs 1,000 times as much per entry at
// the top as at the bottom. The largest pack's check is also measured against listing the
// folder its pictures lie in, the least a look-up in other letter case can cost.
#include "benchmain.h"
#include "codeindex.h"
#include "formatregistry.h"
#include "packfixtures.h"
#include "packlint.h"
#include "packwriter.h"
#include "pictureentries.h"
#include "themeexport.h"
#include "themeimport.h"
#include "themewarning.h"
#include "unusedpictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

using namespace Qt::StringLiterals;

namespace {

constexpr std::array<int, 4> Sizes { 1024, 4096, 16384, SmilePack::MaxCount };

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// A pack of count entries as made on Windows: it names «faces\smile_00001.gif», the disk holds
// «Faces/SMILE_00001.GIF». Its ASCII faces are shared by many entries, as in real packs.
struct OtherCasePack
{
    SmilePack pack;
    QByteArray bytes;
    QString pictureDir;
    QStringList pictures;
};

const OtherCasePack &otherCasePack(int count)
{
    static std::map<int, OtherCasePack> made;
    auto found = made.find(count);
    if (found != made.end())
        return found->second;
    OtherCasePack &p = made[count];
    const QString folder = scratch().filePath(u"pack-%1"_s.arg(count));
    p.pictureDir = folder + u"/Faces"_s;
    if (!QDir().mkpath(p.pictureDir))
        qFatal("cannot make %s", qPrintable(p.pictureDir));
    p.pack = PackFixtures::firstEntries(count);
    p.pack.PackFile = folder + u"/pack.asl"_s;
    p.pack.PackDir = folder + u'/';
    const QByteArray gif = PackFixtures::tinyGif();
    for (const SmileItem &item : std::as_const(p.pack.Items)) {
        const QString name = p.pictureDir + u'/' + item.Path.section(u'\\', 1).toUpper();
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(gif) != gif.size())
            qFatal("cannot write %s", qPrintable(name));
        p.pictures.append(name);
    }
    p.bytes = packBytes(p.pack);
    return p;
}

// A fresh folder name for each export.
QString outFolder(const char *what)
{
    static int made = 0;
    return scratch().filePath(u"%1-%2"_s.arg(QLatin1StringView(what)).arg(++made));
}

void removeFolder(const QString &folder)
{
    QDir(folder).removeRecursively();
}

void check(benchmark::State &state)
{
    const OtherCasePack &p = otherCasePack(int(state.range(0)));
    qsizetype missing = 0;
    for (auto _ : state) {
        missing = 0;
        for (const LintFinding &finding : lintPack(p.bytes, p.pack.PackDir))
            missing += finding.message.startsWith(u"picture not found"_s) ? 1 : 0;
    }
    if (missing != 0)
        state.SkipWithError("check did not find the pictures in other letter case");
}

// Listing the pictures' folder once, as a walk over the pack needs at the least.
void checkBaseline(benchmark::State &state)
{
    const OtherCasePack &p = otherCasePack(int(state.range(0)));
    qsizetype listed = 0;
    for (auto _ : state)
        listed = QDir(p.pictureDir)
                     .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)
                     .size();
    if (listed != p.pack.Count)
        state.SkipWithError("the listing did not see every picture");
}

void exportFormat(benchmark::State &state, QStringView formatName, bool sharedPictures)
{
    const ThemeFormat &format = *themeFormat(formatName);
    const OtherCasePack &p = otherCasePack(int(state.range(0)));
    SmilePack pack = p.pack;
    // Many entries naming a few pictures: formats keyed by file copy each one apart.
    if (sharedPictures) {
        for (qsizetype i = 0; i < pack.Items.size(); ++i)
            pack.Items[i].Path = p.pack.Items.at(i % 8).Path;
    }
    for (auto _ : state) {
        const QString dir = outFolder("export");
        const ExportResult result = exportPack(pack, format, dir, false);
        state.PauseTiming();
        if (result.error)
            state.SkipWithError(qPrintable(result.error.description));
        removeFolder(dir);
        state.ResumeTiming();
    }
}

// A theme of one picture whose one entry holds three codes per entry of the pack.
void importManyCodes(benchmark::State &state)
{
    const int codes = 3 * int(state.range(0));
    const QString folder = scratch().filePath(u"codes-%1"_s.arg(codes));
    QDir().mkpath(folder);
    Theme theme;
    ThemeEntry smile;
    smile.file = u"smile.gif"_s;
    theme.entries.append(smile);
    for (int i = 0; i < codes; ++i)
        theme.entries[0].codes.append(u":c%1:"_s.arg(i));
    QList<ThemeWarning> warnings;
    QFile index(folder + u"/emoticons.xml"_s);
    QFile picture(folder + u"/smile.gif"_s);
    if (!index.open(QIODevice::WriteOnly)
        || !index.write(themeFormat(u"kde")->write(theme, warnings))
        || !picture.open(QIODevice::WriteOnly) || !picture.write(PackFixtures::tinyGif()))
        qFatal("cannot write the theme");
    index.close();
    picture.close();
    const QString out = outFolder("import") + u"/pack.asl"_s;
    QDir().mkpath(QFileInfo(out).path());
    qsizetype read = 0;
    for (auto _ : state) {
        const ImportResult result = importTheme(folder, out);
        if (result.error)
            state.SkipWithError(qPrintable(result.error.description));
        read = result.pack.Items.value(0).Smiles.count(u' ') + 1;
    }
    if (read != codes)
        state.SkipWithError("the import lost codes");
}

// Import of the pack's own kde export back: every entry a picture of its own.
void importTheme(benchmark::State &state)
{
    const OtherCasePack &p = otherCasePack(int(state.range(0)));
    const QString theme = outFolder("theme");
    if (exportPack(p.pack, *themeFormat(u"kde"), theme, false).error)
        qFatal("cannot export the theme");
    const QString out = outFolder("import");
    QDir().mkpath(out);
    for (auto _ : state) {
        const ImportResult result = importTheme(theme, out + u"/pack.asl"_s);
        state.PauseTiming();
        if (result.error || result.pack.Count != p.pack.Count)
            state.SkipWithError("the import lost entries");
        removeFolder(out);
        QDir().mkpath(out);
        state.ResumeTiming();
    }
}

void readTheme(benchmark::State &state, const ThemeFormat *format)
{
    const OtherCasePack &p = otherCasePack(int(state.range(0)));
    Theme theme;
    theme.name = p.pack.Name;
    for (const SmileItem &item : p.pack.Items) {
        ThemeEntry entry;
        entry.file = item.Path.section(u'\\', 1);
        entry.codes = item.Smiles.split(u' ');
        theme.entries.append(entry);
    }
    QList<ThemeWarning> warnings;
    const QByteArray index = format->write(theme, warnings);
    qsizetype entries = 0;
    for (auto _ : state) {
        Theme read;
        QString why;
        if (!format->read(index, read, why))
            state.SkipWithError(qPrintable(why));
        entries = read.entries.size();
    }
    if (entries != p.pack.Count)
        state.SkipWithError("the reader lost entries");
}

void render(benchmark::State &state)
{
    const OtherCasePack &p = otherCasePack(int(state.range(0)));
    QString message;
    for (qsizetype i = 0; i < p.pack.Items.size(); i += 4)
        message += p.pack.Items.at(i).PasteSmile + u" and "_s;
    qsizetype parts = 0;
    for (auto _ : state)
        parts = matchCodes(p.pack.Items, message, false).size();
    if (parts < p.pack.Items.size() / 4)
        state.SkipWithError("render found too few codes");
}

// The preview's index of every code, and the conflicts check lists: many entries share the
// fixture's ASCII faces.
void indexCodes(benchmark::State &state)
{
    const OtherCasePack &p = otherCasePack(int(state.range(0)));
    qsizetype conflicts = 0;
    for (auto _ : state)
        conflicts = CodeIndex(p.pack.Items).conflictCount();
    if (conflicts < p.pack.Count - 6)
        state.SkipWithError("the index missed shared codes");
}

void addPictures(benchmark::State &state)
{
    const OtherCasePack &p = otherCasePack(int(state.range(0)));
    for (auto _ : state) {
        SmilePack pack;
        pack.PackDir = p.pack.PackDir;
        const PictureAddition added = appendPictureEntries(pack, p.pictures);
        if (added.added.size() != p.pictures.size())
            state.SkipWithError("add left pictures out");
    }
}

void unused(benchmark::State &state)
{
    const OtherCasePack &p = otherCasePack(int(state.range(0)));
    SmilePack pack = p.pack;
    pack.Items.resize(pack.Items.size() / 2);
    pack.Count = qint16(pack.Items.size());
    qsizetype found = 0;
    for (auto _ : state)
        found = findUnusedPictures(pack, themeIndexFiles()).files.size();
    if (found != p.pack.Count - pack.Count)
        state.SkipWithError("unused did not see the pictures no entry names");
}

void registerAll()
{
    using Run = std::function<void(benchmark::State &)>;
    std::vector<std::pair<std::string, Run>> kinds {
        { "Check", check },
        { "Check_baseline", checkBaseline },
        { "ExportShared_adium",
            [](benchmark::State &s) {
                exportFormat(s, u"adium", true);
            } },
        { "ImportCodes", importManyCodes },
        { "Import_kde", importTheme },
        { "Render", render },
        { "CodeIndex", indexCodes },
        { "AddPictures", addPictures },
        { "Unused", unused },
    };
    for (const ThemeFormat *format : themeFormats()) {
        const std::string name(format->name().data(), format->name().size());
        kinds.push_back({ "Export_" + name, [name](benchmark::State &s) {
                             exportFormat(s, QString::fromStdString(name), false);
                         } });
        kinds.push_back({ "ReadTheme_" + name, [format](benchmark::State &s) {
                             readTheme(s, format);
                         } });
    }
    for (const auto &[kind, run] : kinds) {
        auto *bench = benchmark::RegisterBenchmark(kind.c_str(), run)
                          ->Unit(benchmark::kMillisecond)
                          ->UseRealTime();
        for (int size : Sizes)
            bench->Arg(size);
    }
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv, registerAll);
}
