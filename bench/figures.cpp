// SPDX-License-Identifier: GPL-3.0-or-later
// bench_figures RESULTS.json...: the figures, each the median of a benchmark against the
// median of its baseline from the same run. Exits 1 when a figure misses its target.
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

struct Figure
{
    const char *name;
    const char *measured;
    const char *baseline;
    double target;
};

// Sizes deduced, so that a figure added on two branches merges without a count to mend.
constexpr auto Figures = std::to_array<Figure>({
    { "load_largest", "LoadPack/largest", "LoadPack_baseline/largest", 2.0 },
    { "load_long_fields", "LoadPack/long_fields", "LoadPack_baseline/long_fields", 2.0 },
    { "save_largest", "SavePack/largest", "SavePack_baseline/largest", 1.5 },
    { "save_long_fields", "SavePack/long_fields", "SavePack_baseline/long_fields", 1.5 },
    { "save_unchanged_largest", "SaveUnchanged/largest", "SaveUnchanged_baseline/largest", 1.2 },
    { "save_one_edit_largest", "SaveOneEdit/largest", "SaveOneEdit_baseline/largest", 1.5 },
    { "save_one_edit_long_fields", "SaveOneEdit/long_fields", "SaveOneEdit_baseline/long_fields",
        1.5 },
    { "open_window_largest", "Open/largest", "Open_baseline/largest", 1.5 },
    { "add_largest", "Add/largest", "Add_baseline/largest", 2.0 },
    { "delete_middle_largest", "Delete/largest", "Delete_baseline/largest", 2.0 },
    { "select_row_largest", "Select/largest", "Select/two_entries", 1.5 },
    { "type_char_largest", "Type/largest", "Type/one_entry", 1.5 },
    // A key typed while the list marks what two servers would refuse.
    { "type_char_marked_largest", "TypeMarked/largest", "Type/largest", 1.5 },
    { "preview_open_largest", "Preview/largest", "Preview_baseline/largest", 2.0 },
    { "preview_type_char_largest", "TypePreview/largest", "Type/largest", 2.0 },
    // The walk Save As into another folder makes before its question about the pictures.
    { "left_behind_largest", "LeftBehind/largest", "LeftBehind_baseline/largest", 8.0 },
    { "check_other_case_largest", "Check/32767", "Check_baseline/32767", 8.0 },
    { "export_kde_largest", "Export/kde", "Copy_baseline/largest", 3.0 },
    { "export_pidgin_largest", "Export/pidgin", "Copy_baseline/largest", 3.0 },
    { "export_adium_largest", "Export/adium", "Copy_baseline/largest", 3.0 },
    { "export_psi_largest", "Export/psi", "Copy_baseline/largest", 3.0 },
    { "export_instantbird_largest", "Export/instantbird", "Copy_baseline/largest", 3.0 },
    { "import_kde_largest", "Import/kde", "Copy_baseline/largest", 3.0 },
    { "import_pidgin_largest", "Import/pidgin", "Copy_baseline/largest", 3.0 },
    { "import_adium_largest", "Import/adium", "Copy_baseline/largest", 3.0 },
    { "import_psi_largest", "Import/psi", "Copy_baseline/largest", 3.0 },
    { "import_instantbird_largest", "Import/instantbird", "Copy_baseline/largest", 3.0 },
    { "export_mastodon_largest", "Export/mastodon", "Copy_baseline/largest", 3.0 },
    { "export_misskey_largest", "Export/misskey", "Copy_baseline/largest", 3.0 },
    { "export_pleroma_largest", "Export/pleroma", "Copy_baseline/largest", 3.0 },
    { "export_mattermost_largest", "Export/mattermost", "Copy_baseline/largest", 3.0 },
    { "export_slack_largest", "Export/slack", "Copy_baseline/largest", 3.0 },
    { "export_matrix_largest", "Export/matrix", "Copy_baseline/largest", 3.0 },
    { "import_mastodon_largest", "Import/mastodon", "Copy_baseline/largest", 3.0 },
    { "import_misskey_largest", "Import/misskey", "Copy_baseline/largest", 3.0 },
    { "import_pleroma_largest", "Import/pleroma", "Copy_baseline/largest", 3.0 },
    { "import_mattermost_largest", "Import/mattermost", "Copy_baseline/largest", 3.0 },
    { "import_slack_largest", "Import/slack", "Copy_baseline/largest", 3.0 },
    { "import_matrix_largest", "Import/matrix", "Copy_baseline/largest", 3.0 },
    // What --archive writes beside the folder, through the export's own writer, against
    // libarchive writing the same files into a package alone.
    { "export_archive_largest", "ExportPackage/kde", "ExportArchive_baseline/kde", 1.5 },
    // check --target of every server over the largest pack, each picture read afresh.
    { "check_targets_largest", "CheckTargets/cold", "CheckTargets_baseline/largest", 4.0 },
    { "bundle_largest", "Bundle/largest", "Bundle_baseline/largest", 1.5 },
    { "unpack_largest", "Unpack/largest", "Unpack_baseline/largest", 1.5 },
    // A stand-in of the largest real theme's 1,624 pictures fitted as a server's export fits
    // them, against the picture library re-encoding each once on as many threads.
    { "fit_theme_mastodon", "Fit/theme_mastodon", "Reencode_baseline/theme", 3.0 },
    { "fit_large_slack", "Fit/large_slack", "Reencode_baseline/large", 3.0 },
});

// A command over a whole pack or theme measured at several sizes: its cost per entry at the
// largest against the cost per entry at the smallest. Work that grows with the square of the
// entries reaches the ratio of the sizes (32x); linear work stays near 1x, or up to about 2x
// where its tables outgrow the processor's caches (render's hash of 65,534 codes).
struct Growth
{
    const char *name;
    const char *benchmark; // measured as benchmark/SIZE
};

constexpr std::array<int, 4> GrowthSizes { 1024, 4096, 16384, 32767 };
constexpr double GrowthTarget = 3.0;

constexpr auto Growths = std::to_array<Growth>({
    { "check (pictures in other letter case)", "Check" },
    { "listing the pictures' folder", "Check_baseline" },
    { "export, adium, 8 pictures shared by all", "ExportShared_adium" },
    { "export, kde", "Export_kde" },
    { "export, pidgin", "Export_pidgin" },
    { "export, adium", "Export_adium" },
    { "export, psi", "Export_psi" },
    { "export, instantbird", "Export_instantbird" },
    { "import, kde, a picture per entry", "Import_kde" },
    { "import, one entry of 3 codes per entry", "ImportCodes" },
    { "render, a message naming every 4th entry", "Render" },
    { "the preview's index of every code and its conflicts", "CodeIndex" },
    { "add, a picture per entry", "AddPictures" },
    { "unused, half the pictures named", "Unused" },
    { "reading a kde index", "ReadTheme_kde" },
    { "reading a pidgin index", "ReadTheme_pidgin" },
    { "reading an adium index", "ReadTheme_adium" },
    { "reading a psi index", "ReadTheme_psi" },
    { "reading an instantbird index", "ReadTheme_instantbird" },
});

// Figures held to a time of their own rather than to a baseline.
struct Limit
{
    const char *name;
    const char *measured;
    double targetMs;
};

constexpr auto Limits = std::to_array<Limit>({
    // "Well under a second".
    { "sheet_1024", "Sheet/1024", 500.0 },
    // "Well under 10 s", also when every entry names a picture far past the cap.
    { "sheet_largest", "Sheet/largest", 5000.0 },
    { "sheet_largest_huge_picture", "Sheet/largest_huge_picture", 5000.0 },
    // The check of all ten servers after an edit, its pictures known: off the window's
    // thread, so that the window never waits for it.
    { "check_targets_warm_largest", "CheckTargets/warm", 1000.0 },
    // From an edit to the list's marks for two servers, the wait after the last key included.
    { "marks_shown_largest", "MarksShown/largest", 1000.0 },
});

// A measurement shown beside a figure, against the figure's baseline; not a figure itself.
struct Aside
{
    const char *figure;
    const char *measured;
    const char *baseline;
    const char *what;
};

// What the step would cost at the least with the document's data as it is, so that a miss
// can be told from a fault.
constexpr auto Floors = std::to_array<Aside>({
    { "save_largest", "SavePack_floor/largest", "SavePack_baseline/largest",
        "encoding and writing through QSaveFile" },
    { "save_long_fields", "SavePack_floor/long_fields", "SavePack_baseline/long_fields",
        "encoding and writing through QSaveFile" },
    { "preview_open_largest", "Preview_floor/largest", "Preview_baseline/largest",
        "the same window over the 48 entries in view" },
    { "export_kde_largest", "Copy_unsynced/largest", "Copy_baseline/largest",
        "copying the same files without QFile::copy's sync of each" },
    { "export_archive_largest", "ExportArchive/kde", "ExportArchive_baseline/kde",
        "the whole export, folder and package, staged and synced once," },
});

// How long a step takes to its end where the figure stops at what the user sees first.
constexpr auto Tails = std::to_array<Aside>({
    { "preview_open_largest", "Preview_conflicts/largest", "Preview_baseline/largest",
        "the preview until its conflicts are listed (read on a worker thread)" },
    { "preview_open_largest", "CodeIndex/largest", "Preview_baseline/largest",
        "indexing the pack's codes alone, as the worker does," },
    { "fit_theme_mastodon", "FitExport/theme_mastodon", "Reencode_baseline/theme",
        "the whole export with fitting, its files written and synced," },
    { "fit_theme_mastodon", "Export_unfitted/theme_mastodon", "Reencode_baseline/theme",
        "the same export without fitting" },
    { "fit_theme_mastodon", "Reencode_one_thread/theme", "Reencode_baseline/theme",
        "re-encoding on one thread" },
    { "fit_large_slack", "FitExport/large_slack", "Reencode_baseline/large",
        "the whole export with fitting, its files written and synced," },
    { "fit_large_slack", "Reencode_one_thread/large", "Reencode_baseline/large",
        "re-encoding on one thread" },
});

// The steps of a figure's work, each measured with the steps before it, beside the figure.
constexpr auto Steps = std::to_array<Aside>({
    { "load_largest", "LoadStep_read/largest", "LoadPack/largest", "reading the file" },
    { "load_largest", "LoadStep_decode/largest", "LoadPack/largest",
        "and decoding it as LoadPack does" },
    { "load_largest", "LoadStep_lines/largest", "LoadPack/largest",
        "and finding its lines (the line table)" },
    { "load_largest", "LoadPack/largest", "LoadPack/largest",
        "and the lines' kinds, the quotes of each entry line, the entry table and the labels" },
    { "load_largest", "LoadStep_teardown/largest", "LoadPack/largest",
        "(of which freeing the entries and source of the pack read before)" },
    { "save_largest", "SaveStep_open/largest", "SavePack/largest",
        "opening the temporary file beside the old one" },
    { "save_largest", "SaveStep_make/largest", "SavePack/largest",
        "and making the bytes in slices, unwritten" },
    { "save_largest", "SaveStep_write/largest", "SavePack/largest", "and writing them, unsynced" },
    { "save_largest", "SavePack/largest", "SavePack/largest", "and the sync and the rename" },
});

struct Results
{
    QHash<QString, double> medianMs;
    QHash<QString, QString> errors;
};

double inMs(double time, const QString &unit)
{
    if (unit == u"ns")
        return time / 1e6;
    if (unit == u"us")
        return time / 1e3;
    if (unit == u"s")
        return time * 1e3;
    return time;
}

bool readResults(const QString &fileName, Results &results)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(fileName));
        return false;
    }
    const QJsonArray runs = QJsonDocument::fromJson(file.readAll())["benchmarks"_L1].toArray();
    for (const QJsonValue &value : runs) {
        const QJsonObject run = value.toObject();
        // Benchmarks timed by the wall clock carry "/real_time" in their names.
        QString name = run["run_name"_L1].toString();
        if (name.endsWith(u"/real_time"))
            name.chop(qsizetype(sizeof("/real_time") - 1));
        if (run["error_occurred"_L1].toBool())
            results.errors.insert(name, run["error_message"_L1].toString());
        if (run["run_type"_L1].toString() == u"aggregate"
            && run["aggregate_name"_L1].toString() == u"median")
            results.medianMs.insert(
                name, inMs(run["real_time"_L1].toDouble(), run["time_unit"_L1].toString()));
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Results results;
    for (const QString &fileName : app.arguments().mid(1)) {
        if (!readResults(fileName, results))
            return 2;
    }
    bool allMet = true;
    for (const Figure &figure : Figures) {
        const QString measured = QLatin1StringView(figure.measured);
        const QString baseline = QLatin1StringView(figure.baseline);
        for (const QString &name : { measured, baseline }) {
            if (results.errors.contains(name))
                std::printf("error %s: %s\n", qPrintable(name), qPrintable(results.errors[name]));
        }
        if (!results.medianMs.contains(measured) || !results.medianMs.contains(baseline)
            || results.errors.contains(measured) || results.errors.contains(baseline)) {
            std::printf(
                "figure %s: not measured (target <= %gx) MISS\n", figure.name, figure.target);
            allMet = false;
            continue;
        }
        const double ms = results.medianMs[measured];
        const double baseMs = results.medianMs[baseline];
        const double ratio = ms / baseMs;
        const bool met = ratio <= figure.target;
        allMet = allMet && met;
        std::printf("figure %s: %.3f ms vs %.3f ms = %.2fx (target <= %gx) %s\n", figure.name, ms,
            baseMs, ratio, figure.target, met ? "ok" : "MISS");
    }
    for (const Limit &limit : Limits) {
        const QString measured = QLatin1StringView(limit.measured);
        const bool measuredOk
            = results.medianMs.contains(measured) && !results.errors.contains(measured);
        const bool met = measuredOk && results.medianMs[measured] <= limit.targetMs;
        allMet = allMet && met;
        if (measuredOk)
            std::printf("figure %s: %.3f ms (target <= %g ms) %s\n", limit.name,
                results.medianMs[measured], limit.targetMs, met ? "ok" : "MISS");
        else
            std::printf(
                "figure %s: not measured (target <= %g ms) MISS\n", limit.name, limit.targetMs);
    }
    for (const Aside &floor : Floors) {
        const QString name = QLatin1StringView(floor.measured);
        const QString baseline = QLatin1StringView(floor.baseline);
        if (!results.medianMs.contains(name) || !results.medianMs.contains(baseline))
            continue;
        const double ms = results.medianMs[name];
        std::printf("floor %s: %s alone takes %.3f ms = %.2fx\n", floor.figure, floor.what, ms,
            ms / results.medianMs[baseline]);
    }
    for (const Aside &step : Steps) {
        const QString name = QLatin1StringView(step.measured);
        const QString whole = QLatin1StringView(step.baseline);
        if (!results.medianMs.contains(name) || !results.medianMs.contains(whole))
            continue;
        const double ms = results.medianMs[name];
        std::printf("step %s: %s: %.3f ms, %.0f%%\n", step.figure, step.what, ms,
            100 * ms / results.medianMs[whole]);
    }
    for (const Aside &tail : Tails) {
        const QString name = QLatin1StringView(tail.measured);
        const QString baseline = QLatin1StringView(tail.baseline);
        if (!results.medianMs.contains(name) || !results.medianMs.contains(baseline))
            continue;
        const double ms = results.medianMs[name];
        std::printf("tail %s: %s takes %.3f ms = %.2fx\n", tail.figure, tail.what, ms,
            ms / results.medianMs[baseline]);
    }
    for (const Growth &growth : Growths) {
        QStringList times;
        std::array<double, GrowthSizes.size()> ms {};
        bool measured = true;
        for (size_t i = 0; i < GrowthSizes.size(); ++i) {
            const QString name
                = u"%1/%2"_s.arg(QLatin1StringView(growth.benchmark)).arg(GrowthSizes[i]);
            measured
                = measured && results.medianMs.contains(name) && !results.errors.contains(name);
            ms[i] = results.medianMs.value(name);
            times.append(u"%1 ms at %2"_s.arg(ms[i], 0, 'f', 1).arg(GrowthSizes[i]));
        }
        if (!measured) {
            // bench_commands not run (or it failed): nothing to say.
            if (results.medianMs.contains(QLatin1StringView(growth.benchmark) + u"/1024"_s)) {
                std::printf("growth %s: not measured MISS\n", growth.name);
                allMet = false;
            }
            continue;
        }
        const double ratio = (ms.back() / GrowthSizes.back()) / (ms.front() / GrowthSizes.front());
        const bool met = ratio <= GrowthTarget;
        allMet = allMet && met;
        std::printf("growth %s: %s entries: %.2fx the cost per entry (target <= %gx) %s\n",
            growth.name, qPrintable(times.join(u", "_s)), ratio, GrowthTarget, met ? "ok" : "MISS");
    }
    return allMet ? 0 : 1;
}
