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
    { "load_largest", "LoadPack/largest", "LoadPack_baseline/largest", 3.0 },
    { "load_long_fields", "LoadPack/long_fields", "LoadPack_baseline/long_fields", 3.0 },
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
    { "preview_open_largest", "Preview/largest", "Preview_baseline/largest", 2.0 },
    { "preview_type_char_largest", "TypePreview/largest", "Type/largest", 2.0 },
    { "bundle_largest", "Bundle/largest", "Bundle_baseline/largest", 1.5 },
    { "unpack_largest", "Unpack/largest", "Unpack_baseline/largest", 1.5 },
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
});

// How long a step takes to its end where the figure stops at what the user sees first.
constexpr auto Tails = std::to_array<Aside>({
    { "preview_open_largest", "Preview_conflicts/largest", "Preview_baseline/largest",
        "the preview until its conflicts are listed (read on a worker thread)" },
    { "preview_open_largest", "CodeIndex/largest", "Preview_baseline/largest",
        "indexing the pack's codes alone, as the worker does," },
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
    for (const Aside &tail : Tails) {
        const QString name = QLatin1StringView(tail.measured);
        const QString baseline = QLatin1StringView(tail.baseline);
        if (!results.medianMs.contains(name) || !results.medianMs.contains(baseline))
            continue;
        const double ms = results.medianMs[name];
        std::printf("tail %s: %s takes %.3f ms = %.2fx\n", tail.figure, tail.what, ms,
            ms / results.medianMs[baseline]);
    }
    return allMet ? 0 : 1;
}
