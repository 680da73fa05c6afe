#include "commands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("grinwright-pack"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GRINWRIGHT_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Inspects, checks and converts smiley packs (.asl).\n"
                       "\n"
                       "Commands:\n"
                       "  dump PACK             print PACK as JSON\n"
                       "  build JSON OUT        write the pack that JSON describes to OUT\n"
                       "  check PACK...         list the problems of each PACK\n"
                       "  resave PACK [-o OUT]  read PACK and write it back, to OUT or in place\n"
                       "  export PACK --format NAME -o DIR [--archive]\n"
                       "                        write PACK into DIR as a theme of another\n"
                       "                        chat program: kde, pidgin, adium, psi,\n"
                       "                        instantbird; --archive also packs it\n"
                       "  import SOURCE -o OUT  write the theme folder or archive as pack OUT\n"
                       "\n"
                       "Exit status: 0 success, 1 check found problems, 2 usage or file error."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption output({ QStringLiteral("o"), QStringLiteral("output") },
        QStringLiteral(
            "resave: write to OUT, not over PACK; export: the folder; import: the pack."),
        QStringLiteral("OUT"));
    parser.addOption(output);
    const QCommandLineOption format(QStringLiteral("format"),
        QStringLiteral("export: the theme format."), QStringLiteral("NAME"));
    parser.addOption(format);
    const QCommandLineOption archive(QStringLiteral("archive"),
        QStringLiteral("export: also write the format's package beside the folder."));
    parser.addOption(archive);
    parser.addPositionalArgument(
        QStringLiteral("command"), QStringLiteral("dump, build, check, resave, export or import."));
    parser.addPositionalArgument(
        QStringLiteral("args"), QStringLiteral("Its arguments."), QStringLiteral("[args...]"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!parser.parse(QCoreApplication::arguments())) {
        QString error = parser.errorText();
        if (error.endsWith(u'.'))
            error.chop(1);
        err << "grinwright-pack: " << error << " (see --help)" << Qt::endl;
        return ExitCode::Failure;
    }
    // process() prints the help or the version and exits 0. Its exit code for a bad command
    // line (1) would read as "check found problems", hence parse() above.
    for (const char *name : { "help", "help-all", "version" }) {
        if (parser.isSet(QString::fromLatin1(name)))
            parser.process(app);
    }

    std::optional<QString> outPath;
    if (parser.isSet(output))
        outPath = parser.value(output);
    FormatOptions formatOptions;
    if (parser.isSet(format))
        formatOptions.format = parser.value(format);
    formatOptions.archive = parser.isSet(archive);
    return runCommand(parser.positionalArguments(), outPath, out, err, formatOptions);
}
