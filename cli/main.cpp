#include "commands.h"
#include "rendercommand.h"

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
                       "  render PACK MESSAGE [--strict]\n"
                       "                        print MESSAGE split by PACK's codes, as JSON\n"
                       "\n"
                       "Exit status: 0 success, 1 check found problems, 2 usage or file error."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption output({ QStringLiteral("o"), QStringLiteral("output") },
        QStringLiteral("resave: write to OUT, not over PACK."), QStringLiteral("OUT"));
    parser.addOption(output);
    const QCommandLineOption strict(QStringLiteral("strict"),
        QStringLiteral("render: a code counts only between spaces or at the message's ends."));
    parser.addOption(strict);
    parser.addPositionalArgument(
        QStringLiteral("command"), QStringLiteral("dump, build, check, resave or render."));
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

    const QStringList arguments = parser.positionalArguments();
    if (!arguments.isEmpty() && arguments.first() == u"render" && !parser.isSet(output))
        return renderMessage(arguments.mid(1), parser.isSet(strict), out, err);
    if (parser.isSet(strict)) {
        err << "grinwright-pack: --strict is for render only (see --help)" << Qt::endl;
        return ExitCode::Failure;
    }

    std::optional<QString> outPath;
    if (parser.isSet(output))
        outPath = parser.value(output);
    return runCommand(arguments, outPath, out, err);
}
