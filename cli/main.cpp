// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandsupport.h"
#include "commandtable.h"
#include "sharecommands.h"
#include "systemfiles.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Options
{
    QCommandLineOption help;
    QCommandLineOption helpAll;
    QCommandLineOption output;
    QCommandLineOption format;
    QCommandLineOption archive;
    QCommandLineOption strict;
    QCommandLineOption pack;
    QCommandLineOption hidden;
    QCommandLineOption fit;
    QCommandLineOption target;
    QList<QCommandLineOption> details; // unlisted, base-url, license, homepage, ...
};

int run(QCoreApplication &app, QCommandLineParser &parser, const Options &options, QTextStream &out,
    QTextStream &err)
{
    if (!parser.parse(QCoreApplication::arguments())) {
        QString error = parser.errorText();
        if (error.endsWith(u'.'))
            error.chop(1);
        err << "grinwright-pack: " << error << " (see --help)" << Qt::endl;
        return ExitCode::Failure;
    }
    // Printed here rather than by process(), which writes unchecked and exits; its exit code
    // for a bad command line (1) would also read as "check found problems".
    if (parser.isSet(options.help) || parser.isSet(options.helpAll)) {
        out << parser.helpText();
        return ExitCode::Success;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        out << app.applicationName() << ' ' << app.applicationVersion() << '\n';
        return ExitCode::Success;
    }

    const QStringList arguments = parser.positionalArguments();
    CommandCall call { arguments.mid(1), std::nullopt, {}, parser.isSet(options.strict), out, err };
    if (parser.isSet(options.output))
        call.output = parser.value(options.output);
    if (parser.isSet(options.format))
        call.formatOptions.format = parser.value(options.format);
    call.formatOptions.archive = parser.isSet(options.archive);
    if (parser.isSet(options.pack))
        call.formatOptions.pack = parser.value(options.pack);
    call.formatOptions.hidden = parser.isSet(options.hidden);
    call.formatOptions.fit = parser.isSet(options.fit);
    if (parser.isSet(options.target))
        call.formatOptions.target = parser.value(options.target);
    FormatOptions &format = call.formatOptions;
    format.unlisted = parser.isSet(options.details.at(0));
    std::optional<QString> *const texts[] = { &format.baseUrl, &format.license, &format.homepage,
        &format.category, &format.description };
    for (int i = 0; i < 5; ++i) {
        if (parser.isSet(options.details.at(i + 1)))
            *texts[i] = parser.value(options.details.at(i + 1));
    }
    return runCommand(arguments.value(0), call);
}

// Output that did not reach its place is a failure, whatever the command found.
int finish(int code, QTextStream &out, QTextStream &err)
{
    out.flush();
    if (out.status() != QTextStream::Ok && code != ExitCode::Failure) {
        err << "grinwright-pack: writing to standard output failed: "
            << qobject_cast<QFile *>(out.device())->errorString() << Qt::endl;
        code = ExitCode::Failure;
    }
    err.flush();
    if (err.status() != QTextStream::Ok)
        return ExitCode::Failure;
    return code;
}

QtMessageHandler qtHandler = nullptr;

void quietRuntimeFolderNote(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && text.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR"))
        return;
    if (qtHandler)
        qtHandler(type, context, text);
}

// The tool's options, each added to parser. Qt's own help option would offer Qt's options
// under --help-all; a tool that takes none of them keeps the name, which scripts may call, for
// the same help.
Options addOptions(QCommandLineParser &parser)
{
    Options options {
        { { QStringLiteral("h"), QStringLiteral("help") },
            QStringLiteral("Print this help and exit.") },
        { QStringLiteral("help-all"),
            QStringLiteral("The same as --help: the tool takes none of Qt's own options.") },
        { { QStringLiteral("o"), QStringLiteral("output") },
            QStringLiteral(
                "resave, set, add: write to OUT (- for standard output), not over PACK; "
                "export: the folder; import: the pack; bundle: the archive; unpack: the folder; "
                "sheet: the picture or page."),
            QStringLiteral("OUT") },
        { QStringLiteral("format"), QStringLiteral("export: the theme format."),
            QStringLiteral("NAME") },
        { QStringLiteral("archive"),
            QStringLiteral("export: also write the format's package beside the folder.") },
        { QStringLiteral("strict"),
            QStringLiteral("render: a code counts only between spaces or at the message's ends.") },
        { QStringLiteral("pack"),
            QStringLiteral("unpack: the pack to take of several in the archive."),
            QStringLiteral("NAME") },
        { QStringLiteral("hidden"), QStringLiteral("sheet: hidden entries too, marked.") },
        { QStringLiteral("fit"),
            QStringLiteral("export to a server: every picture scaled and re-encoded to fit its "
                           "limits, or left out.") },
        { QStringLiteral("target"),
            QStringLiteral("check: also what these servers would refuse, \",\" between them."),
            QStringLiteral("NAME[,NAME...]") },
        {
            { QStringLiteral("unlisted"),
                QStringLiteral("export mastodon: the hidden entries apart, in DIR-unlisted.") },
            { QStringLiteral("base-url"),
                QStringLiteral("export slack: the address the pictures will be served at."),
                QStringLiteral("URL") },
            { QStringLiteral("license"), QStringLiteral("export: the pack's licence."),
                QStringLiteral("TEXT") },
            { QStringLiteral("homepage"), QStringLiteral("export: the pack's home page."),
                QStringLiteral("URL") },
            { QStringLiteral("category"), QStringLiteral("export: the emoji's category."),
                QStringLiteral("TEXT") },
            { QStringLiteral("description"), QStringLiteral("export: the pack's description."),
                QStringLiteral("TEXT") },
        },
    };
    parser.addOption(options.help);
    parser.addOption(options.helpAll);
    parser.addVersionOption();
    for (const QCommandLineOption *option : { &options.output, &options.format, &options.archive,
             &options.strict, &options.pack, &options.hidden, &options.fit, &options.target })
        parser.addOption(*option);
    for (const QCommandLineOption &option : std::as_const(options.details))
        parser.addOption(option);
    return options;
}

} // namespace

int main(int argc, char *argv[])
{
    // A sheet is drawn, with fonts, and needs no display all the same.
    const bool drawing = wantsSheet(argc, argv);
    if (drawing) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The offscreen platform's note about a missing runtime folder is no concern of a
        // tool that draws into a file.
        qtHandler = qInstallMessageHandler(quietRuntimeFolderNote);
    }
    const std::unique_ptr<QCoreApplication> application = drawing
        ? std::make_unique<QGuiApplication>(argc, argv)
        : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("grinwright-pack"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GRINWRIGHT_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Inspects, checks and converts smiley packs (.asl).\n\n"_s
        + commandsHelp()
        + u"\nExit status: 0 success, 1 check found problems, 2 usage or file error."_s);
    const Options options = addOptions(parser);
    QStringList names;
    for (const Command &command : commandTable())
        names.append(command.name);
    parser.addPositionalArgument(QStringLiteral("command"), names.join(u", "_s) + u'.');
    parser.addPositionalArgument(
        QStringLiteral("args"), QStringLiteral("Its arguments."), QStringLiteral("[args...]"));

    // Unbuffered devices under the streams' own buffers, so that a failed write shows in the
    // streams' status (a full disk behind "> file", a closed pipe).
    QFile standardOutput;
    QFile standardError;
    SystemFiles::openStandardOutput(standardOutput);
    SystemFiles::openStandardError(standardError);
    QTextStream out(&standardOutput);
    QTextStream err(&standardError);
    const int code = run(app, parser, options, out, err);
    return finish(code, out, err);
}
