#include "commands.h"

#include "assignment.h"
#include "filebytes.h"
#include "formatcommands.h"
#include "packjson.h"
#include "packlint.h"
#include "packreader.h"
#include "packwriter.h"
#include "picturecommands.h"
#include "sharecommands.h"
#include "smilepack.h"
#include "textout.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A dump of the largest pack file, with its keys and rows, stays well below this.
constexpr qint64 MaxJsonFileSize = 2 * MaxPackFileSize;

} // namespace

// The description the file layer gave, or one made from the number.
QString errorText(const PackError &error)
{
    if (!error.description.isEmpty())
        return error.description;
    switch (error.number) {
    case ErrorNumber::FileNotFound:
        return u"file not found"_s;
    case ErrorNumber::DiskFull:
        return u"disk full"_s;
    case ErrorNumber::PermissionDenied:
        return u"permission denied"_s;
    case ErrorNumber::PathNotFound:
        return u"folder not found"_s;
    default:
        return error.description.isEmpty() ? u"file access failed"_s : error.description;
    }
}

namespace CommandSupport {

int fail(QTextStream &err, const QString &message)
{
    err << "grinwright-pack: " << escapeControls(message) << Qt::endl;
    return ExitCode::Failure;
}

int fail(QTextStream &err, const QString &path, const PackError &error)
{
    const QString name = path == StandardOutputName ? u"standard output"_s : path;
    return fail(err, u"%1: %2 (error %3)"_s.arg(name, errorText(error)).arg(error.number));
}

SmilePack packFor(const QString &path)
{
    const QFileInfo info(path);
    SmilePack pack;
    pack.PackFile = path;
    pack.PackDir = info.absolutePath() + u'/';
    pack.PackTitle = info.fileName();
    return pack;
}

PackError savePackTo(const SmilePack &pack, QTextStream &out)
{
    if (pack.PackFile == StandardOutputName)
        return writeToStandardOutput(packBytes(pack), out);
    return SavePack(pack);
}

int usage(QTextStream &err, const QString &message)
{
    return fail(err, message + u" (see --help)"_s);
}

// A text file or a picture named .asl would get header lines; the editor refuses to open it
// as well.
bool readPack(const QString &path, SmilePack &pack, LoadResult &loaded, QTextStream &err)
{
    pack = packFor(path);
    loaded = LoadPack(pack);
    if (loaded.error) {
        fail(err, path, loaded.error);
        return false;
    }
    const bool namesAny = std::any_of(
        pack.headerLine.begin(), pack.headerLine.end(), [](int line) { return line >= 0; });
    if (!namesAny && loaded.rows.isEmpty() && loaded.leftOut == 0) {
        fail(err, path + u": not a pack: no header or entry line"_s);
        return false;
    }
    return true;
}

void warnLeftOut(QTextStream &err, const QString &packPath, const LoadResult &loaded)
{
    if (loaded.leftOut > 0)
        err << "grinwright-pack: " << escapeControls(packPath) << ": " << loaded.leftOut
            << " entries past " << SmilePack::MaxCount << " not loaded, kept in the file"
            << Qt::endl;
}

} // namespace CommandSupport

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

int checkPacks(const QStringList &packPaths, QTextStream &out, QTextStream &err)
{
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
        if (!findings.isEmpty() && result == ExitCode::Success)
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

int runCommand(const QStringList &arguments, const std::optional<QString> &output, QTextStream &out,
    QTextStream &err, const FormatOptions &formatOptions)
{
    if (arguments.isEmpty())
        return usage(err, u"no command given"_s);
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if ((formatOptions.pack && command != u"unpack")
        || (formatOptions.hidden && command != u"sheet"))
        return usage(err, u"--pack is for unpack only, --hidden for sheet only"_s);
    if (command == u"export" || command == u"import")
        return runFormatCommand(command, rest, output, formatOptions, err);
    if (isShareCommand(command))
        return runShareCommand(command, rest, output, formatOptions, out, err);
    if (formatOptions.format || formatOptions.archive)
        return usage(err, u"--format and --archive are for export only"_s);
    if (output && command != u"resave" && command != u"set" && command != u"add")
        return usage(err, u"-o is for resave, set, add, export and import only"_s);
    if (output && output->isEmpty())
        return usage(err, u"-o needs a file name"_s);

    if (command == u"dump") {
        if (rest.size() != 1)
            return usage(err, u"dump takes one PACK"_s);
        return dumpPack(rest[0], out, err);
    }
    if (command == u"build") {
        if (rest.size() != 2)
            return usage(err, u"build takes JSON and OUT"_s);
        return buildPack(rest[0], rest[1], out, err);
    }
    if (command == u"check") {
        if (rest.isEmpty())
            return usage(err, u"check takes one PACK or more"_s);
        return checkPacks(rest, out, err);
    }
    if (command == u"resave") {
        if (rest.size() != 1)
            return usage(err, u"resave takes one PACK"_s);
        return resavePack(rest[0], output.value_or(rest[0]), out, err);
    }
    if (command == u"set") {
        if (rest.size() < 2)
            return usage(err, u"set takes PACK and one ASSIGNMENT or more"_s);
        return setInPack(rest[0], rest.mid(1), output.value_or(rest[0]), out, err);
    }
    if (command == u"add") {
        if (rest.size() < 2)
            return usage(err, u"add takes PACK and one PICTURE or more"_s);
        return addPictures(rest[0], rest.mid(1), output.value_or(rest[0]), out, err);
    }
    if (command == u"unused") {
        if (rest.size() != 1)
            return usage(err, u"unused takes one PACK"_s);
        return listUnusedPictures(rest[0], out, err);
    }
    return usage(err, u"unknown command \"%1\""_s.arg(command));
}
