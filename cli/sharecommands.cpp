// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharecommands.h"

#include "commandsupport.h"
#include "contactsheet.h"
#include "packbundle.h"
#include "packreader.h"
#include "packunpack.h"
#include "smilepack.h"
#include "textout.h"

#include <cstring>

using namespace Qt::StringLiterals;
using namespace CommandSupport;

namespace {

// These write files only: no standard output, and never an empty name.
bool givenOutput(const std::optional<QString> &output)
{
    return output && !output->isEmpty() && *output != u"-";
}

int failWith(QTextStream &err, const PackError &error)
{
    return fail(err, u"%1 (error %2)"_s.arg(errorText(error)).arg(error.number));
}

// Staging folders found beside what a command writes and left as they were: reported whether
// the command then succeeds or not.
void warnLeftAlone(QTextStream &err, const QStringList &leftAlone)
{
    for (const QString &line : leftAlone)
        err << "grinwright-pack: warning: " << escapeControls(line) << '\n';
}

int bundle(const QString &packPath, const QString &outPath, QTextStream &err)
{
    const BundleResult result = bundlePack(packPath, outPath);
    if (!result.problems.isEmpty()) {
        for (const QString &problem : result.problems)
            err << escapeControls(problem) << '\n';
        return fail(
            err, u"%1: not bundled, %2 problem(s)"_s.arg(packPath).arg(result.problems.size()));
    }
    return result.error ? failWith(err, result.error) : ExitCode::Success;
}

int unpack(const QString &archivePath, const QString &dir, const std::optional<QString> &packName,
    QTextStream &out, QTextStream &err)
{
    const UnpackResult result = unpackPack(archivePath, dir, packName.value_or(QString()));
    warnLeftAlone(err, result.leftAlone);
    if (result.error && !result.packs.isEmpty())
        return fail(err,
            u"%1; --pack NAME picks one (error %2)"_s.arg(result.error.description)
                .arg(result.error.number));
    if (result.error)
        return failWith(err, result.error);
    out << escapeControls(result.packFile) << '\n';
    return ExitCode::Success;
}

int sheet(const QString &packPath, const QString &outPath, bool hidden, QTextStream &err)
{
    if (!isSheetName(outPath))
        return usage(err, u"sheet writes OUT.png or OUT.html"_s);
    SmilePack pack;
    LoadResult loaded;
    if (!readPack(packPath, pack, loaded, err))
        return ExitCode::Failure;
    warnLeftOut(err, packPath, loaded);
    SheetOptions options;
    options.withHidden = hidden;
    limitPictureMemory();
    SheetReport report;
    const PackError error = writeSheet(pack, outPath, options, &report);
    warnLeftAlone(err, report.leftAlone);
    if (error)
        return failWith(err, error);
    // Written all the same, as the pack would show in the picker with those pictures gone.
    for (const SheetProblem &problem : std::as_const(report.problems))
        err << escapeControls(
            u"%1:%2: %3"_s.arg(packPath, QString::number(problem.line), sheetProblemText(problem)))
            << '\n';
    return ExitCode::Success;
}

} // namespace

bool wantsSheet(int argc, char *argv[])
{
    // The command is the first argument that is neither an option nor an option's value.
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-')
            return std::strcmp(argv[i], "sheet") == 0;
        for (const char *withValue : { "-o", "--output", "--format", "--pack" }) {
            if (std::strcmp(argv[i], withValue) == 0)
                ++i;
        }
    }
    return false;
}

int bundleCommand(const QString &packPath, const std::optional<QString> &output, QTextStream &err)
{
    if (!givenOutput(output))
        return usage(err, u"bundle needs -o OUT.zip or OUT.tar.gz"_s);
    return bundle(packPath, *output, err);
}

int unpackCommand(const QString &archivePath, const std::optional<QString> &output,
    const std::optional<QString> &packName, QTextStream &out, QTextStream &err)
{
    if (!givenOutput(output))
        return usage(err, u"unpack needs -o DIR"_s);
    return unpack(archivePath, *output, packName, out, err);
}

int sheetCommand(
    const QString &packPath, const std::optional<QString> &output, bool hidden, QTextStream &err)
{
    if (!givenOutput(output))
        return usage(err, u"sheet needs -o OUT.png or OUT.html"_s);
    return sheet(packPath, *output, hidden, err);
}
