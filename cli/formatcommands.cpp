// SPDX-License-Identifier: GPL-3.0-or-later
#include "formatcommands.h"

#include "commandsupport.h"
#include "formatregistry.h"
#include "packreader.h"
#include "picturefitting.h"
#include "pngconversion.h"
#include "textout.h"
#include "themeexport.h"
#include "themeformat.h"
#include "themeimport.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

using namespace CommandSupport;

namespace {

int fail(QTextStream &err, const PackError &error)
{
    return CommandSupport::fail(err, u"%1 (error %2)"_s.arg(error.description).arg(error.number));
}

// A theme's codes and names reach the terminal only with their control characters escaped.
void warn(QTextStream &err, const QStringList &warnings)
{
    for (const QString &warning : warnings)
        err << "grinwright-pack: warning: " << escapeControls(warning) << '\n';
    err.flush();
}

} // namespace

int exportCommand(
    const QString &packPath, const FormatOptions &options, const QString &dir, QTextStream &err)
{
    SmilePack pack = packFor(packPath);
    const LoadResult loaded = LoadPack(pack);
    if (loaded.error)
        return fail(err,
            u"%1: %2 (error %3)"_s.arg(packPath, errorText(loaded.error)).arg(loaded.error.number));
    ExportOptions exportOptions;
    exportOptions.archive = options.archive;
    exportOptions.unlisted = options.unlisted;
    exportOptions.details = { options.license.value_or(QString()),
        options.homepage.value_or(QString()), options.category.value_or(QString()),
        options.description.value_or(QString()), options.baseUrl.value_or(QString()) };
    exportOptions.toPng = [](const QString &picture) {
        return pngOf(picture);
    };
    if (options.fit)
        exportOptions.fit = fitPictureFile;
    const ExportResult exported
        = exportPack(pack, *themeFormat(options.format.value_or(QString())), dir, exportOptions);
    warn(err, exported.leftAlone);
    if (exported.error)
        return fail(err, exported.error);
    warn(err, englishLines(exported.warnings));
    return ExitCode::Success;
}

int importCommand(
    const QString &source, const QString &outPack, const FormatOptions &options, QTextStream &err)
{
    const ThemeFormat *format = options.format ? themeFormat(*options.format) : nullptr;
    const ImportResult imported = importTheme(source, outPack, {}, format);
    warn(err, imported.leftAlone);
    if (imported.error)
        return fail(err, imported.error);
    warn(err, englishLines(imported.warnings));
    return ExitCode::Success;
}

int runFormatCommand(const QString &command, const QStringList &arguments,
    const std::optional<QString> &output, const FormatOptions &options, QTextStream &err)
{
    if (arguments.size() != 1)
        return usage(
            err, u"%1 takes one %2"_s.arg(command, command == u"export" ? u"PACK"_s : u"SOURCE"_s));
    if (!output || output->isEmpty())
        return usage(
            err, command == u"export" ? u"export needs -o DIR"_s : u"import needs -o OUT"_s);
    if (*output == StandardOutputName)
        return usage(err,
            command == u"export" ? u"export writes a folder, not to standard output"_s
                                 : u"import writes a pack beside its pictures, not to standard "
                                   "output"_s);
    if (command == u"import") {
        if (options.archive || options.givesDetails())
            return usage(err, u"import takes no --archive and none of export's details"_s);
        if (options.format && !themeFormat(*options.format))
            return usage(
                err, u"unknown format \"%1\" (%2)"_s.arg(*options.format, themeFormatNames()));
        return importCommand(arguments.first(), *output, options, err);
    }
    if (!options.format)
        return usage(err, u"export needs --format NAME (%1)"_s.arg(themeFormatNames()));
    const ThemeFormat *format = themeFormat(*options.format);
    if (!format)
        return usage(err, u"unknown format \"%1\" (%2)"_s.arg(*options.format, themeFormatNames()));
    if (options.unlisted && format->hiddenSetSuffix().isEmpty())
        return usage(err, u"--unlisted is for mastodon only"_s);
    if (options.baseUrl && !format->holdsDetail(ThemeDetail::BaseUrl))
        return usage(err, u"--base-url is for slack only"_s);
    if (options.fit && !format->nameRule())
        return usage(err, u"--fit is for the servers' formats only"_s);
    return exportCommand(arguments.first(), options, *output, err);
}
