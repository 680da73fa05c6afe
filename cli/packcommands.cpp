// SPDX-License-Identifier: GPL-3.0-or-later
#include "packcommands.h"

#include "assignment.h"
#include "commandsupport.h"
#include "filebytes.h"
#include "packjson.h"
#include "packlint.h"
#include "packreader.h"
#include "packwriter.h"
#include "smilepack.h"
#include "targetcheck.h"
#include "targetprofile.h"
#include "textout.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A dump of the largest pack file, with its keys and rows, stays well below this.
constexpr qint64 MaxJsonFileSize = 2 * MaxPackFileSize;

} // namespace

using namespace CommandSupport;

int dumpPack(const QString &packPath, QTextStream &out, QTextStream &err)
{
    SmilePack pack = packFor(packPath);
    const LoadResult loaded = LoadPack(pack);
    if (loaded.error)
        return fail(err, packPath, loaded.error);
    // The JSON of a large pack runs to megabytes: its UTF-8 bytes go out piece by piece as they
    // are made, with no UTF-16 copy and no second encoding inside the text stream.
    PackError error;
    writeJson(pack, loaded, [&](QByteArrayView piece) {
        error = writeToStandardOutput(piece, out);
        return !error;
    });
    if (error)
        return fail(err, StandardOutputName.toString(), error);
    return ExitCode::Success;
}

int buildPack(const QString &jsonPath, const QString &outPath, QTextStream &out, QTextStream &err)
{
    QByteArray bytes;
    if (const PackError error = readWholeFile(jsonPath, bytes, MaxJsonFileSize))
        return fail(err, jsonPath, error);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(err,
            u"%1: bad JSON at offset %2: %3"_s.arg(jsonPath)
                .arg(parseError.offset)
                .arg(parseError.errorString()));
    if (!document.isObject())
        return fail(err, jsonPath + u": a JSON object expected"_s);

    SmilePack pack = packFor(outPath);
    if (const QString error = fromJson(document.object(), pack); !error.isEmpty())
        return fail(err, jsonPath + u": "_s + error);
    if (const PackError error = savePackTo(pack, out))
        return fail(err, outPath, error);
    return ExitCode::Success;
}

namespace {

// The targets of "--target a,b": false, the known ones said, for a name none has.
bool parseTargets(const QString &names, QList<const TargetProfile *> &targets, QTextStream &err)
{
    for (const QString &name : names.split(u',')) {
        const QString trimmed = name.trimmed();
        const TargetProfile *target = targetProfile(QLatin1StringView(trimmed.toLatin1()));
        if (!target || trimmed.isEmpty()) {
            QStringList known;
            for (const TargetProfile &profile : targetProfiles())
                known.append(profile.name);
            usage(err,
                u"unknown target \"%1\"; the targets are %2"_s.arg(trimmed, known.join(u", "_s)));
            return false;
        }
        if (!targets.contains(target))
            targets.append(target);
    }
    return true;
}

// "PACK:LINE: Smile № N: ..." for each limit a target's entry breaks; false when none.
bool reportRefusals(const QString &path, const QList<const TargetProfile *> &targets,
    PictureFactsCache &cache, QTextStream &out)
{
    SmilePack pack = packFor(path);
    if (LoadPack(pack).error)
        return false;
    const QList<TargetRefusal> refusals = checkForTargets(pack, targets, cache);
    for (const TargetRefusal &refusal : refusals) {
        const int line = pack.Items.at(refusal.entry).sourceLine + 1;
        out << escapeControls(path) << ':' << line << ": Smile \u2116 " << refusal.entry + 1 << ": "
            << escapeControls(refusalText(refusal)) << '\n';
    }
    return !refusals.isEmpty();
}

} // namespace

int checkPacks(const QStringList &packPaths, const std::optional<QString> &targetNames,
    QTextStream &out, QTextStream &err)
{
    QList<const TargetProfile *> targets;
    if (targetNames && !parseTargets(*targetNames, targets, err))
        return ExitCode::Failure;
    PictureFactsCache cache;
    int result = ExitCode::Success;
    for (const QString &path : packPaths) {
        QByteArray bytes;
        if (const PackError error = readWholeFile(path, bytes)) {
            result = fail(err, path, error);
            continue;
        }
        const QList<LintFinding> findings = lintPack(bytes, QFileInfo(path).absolutePath() + u'/');
        for (const LintFinding &finding : findings)
            out << escapeControls(path) << ':' << finding.line << ": "
                << escapeControls(finding.message) << '\n';
        const bool refused = !targets.isEmpty() && reportRefusals(path, targets, cache, out);
        if ((!findings.isEmpty() || refused) && result == ExitCode::Success)
            result = ExitCode::Findings;
    }
    out.flush();
    return result;
}

namespace {

// Reads the pack, applies edit (a failure is its one-line reason) and saves as the editor saves:
// only the edited lines change.
int editPack(const QString &packPath, const QString &outPath, QTextStream &out, QTextStream &err,
    const std::function<QString(SmilePack &)> &edit)
{
    SmilePack pack;
    LoadResult loaded;
    if (!readPack(packPath, pack, loaded, err))
        return ExitCode::Failure;
    if (const QString error = edit(pack); !error.isEmpty())
        return fail(err, packPath + u": "_s + error);
    warnLeftOut(err, packPath, loaded);
    pack.PackFile = outPath;
    if (const PackError error = savePackTo(pack, out))
        return fail(err, outPath, error);
    return ExitCode::Success;
}

} // namespace

int resavePack(const QString &packPath, const QString &outPath, QTextStream &out, QTextStream &err)
{
    return editPack(packPath, outPath, out, err, [](SmilePack &) { return QString(); });
}

int setInPack(const QString &packPath, const QStringList &assignments, const QString &outPath,
    QTextStream &out, QTextStream &err)
{
    // Every assignment is read before the pack is: a bad one leaves the file untouched.
    QList<Assignment> parsed;
    for (const QString &text : assignments) {
        QString error;
        const std::optional<Assignment> assignment = parseAssignment(text, &error);
        if (!assignment)
            return usage(err, error);
        parsed.append(*assignment);
    }
    return editPack(packPath, outPath, out, err, [&parsed](SmilePack &pack) {
        for (const Assignment &assignment : parsed) {
            if (QString error = applyAssignment(assignment, pack); !error.isEmpty())
                return error;
        }
        return QString();
    });
}
