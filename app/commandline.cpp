#include "commandline.h"

#include "handovermessage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

struct Parser
{
    Parser()
    {
        parser.setApplicationDescription(u"Grinwright, an editor for smiley packs (.asl files)."_s);
        parser.addOption(help);
        parser.addOption(version);
        parser.addPositionalArgument(u"PACK"_s,
            u"The pack to open (a .asl, or a .zip or .tar.gz of one, which is unpacked first). "
            "When Grinwright already runs, that window opens it."_s,
            u"[PACK]"_s);
    }

    QCommandLineParser parser;
    const QCommandLineOption help { { u"h"_s, u"help"_s }, u"Show this help and exit."_s };
    const QCommandLineOption version { { u"v"_s, u"version"_s }, u"Show the version and exit."_s };
};

} // namespace

CommandLine readCommandLine(const QStringList &arguments)
{
    Parser p;
    const bool parsed = p.parser.parse(arguments);
    if (p.parser.isSet(p.help))
        return { CommandLine::Action::ShowHelp, {}, {} };
    if (p.parser.isSet(p.version))
        return { CommandLine::Action::ShowVersion, {}, {} };
    if (!parsed)
        return { CommandLine::Action::Fail, {}, p.parser.errorText() };

    const QStringList packs = p.parser.positionalArguments();
    if (packs.isEmpty())
        return {};
    const QString &pack = packs.constFirst();
    if (pack.isEmpty())
        return { CommandLine::Action::Fail, {}, u"The pack's file name is empty."_s };
    // The running window may have another working folder: it is given the full path.
    const QString fullPath = QFileInfo(pack).absoluteFilePath();
    if (!HandOverMessage::encode(fullPath))
        return { CommandLine::Action::Fail, {},
            u"The pack's file name is too long or holds a line break."_s };
    return { CommandLine::Action::Edit, fullPath, {} };
}

QString commandLineHelp()
{
    return Parser().parser.helpText();
}

QString commandLineVersion()
{
    return QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion()
        + u'\n';
}
