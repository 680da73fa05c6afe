// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"

#include "handovermessage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <array>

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

// The options QApplication and its platform plugins take out of the arguments, as it reads them:
// those that take the next argument as their value, those written with "=value" too, and those
// that stand alone. Some are only one platform's; all are passed over, so that the arguments can
// be read before anything needs a display.
constexpr std::array QtValueOptions { "platform"_L1, "platformpluginpath"_L1, "platformtheme"_L1,
    "plugin"_L1, "qwindowgeometry"_L1, "qwindowicon"_L1, "qwindowtitle"_L1, "session"_L1,
    "style"_L1, "stylesheet"_L1, "qmljsdebugger"_L1, "display"_L1, "geometry"_L1, "title"_L1,
    "icon"_L1, "name"_L1, "visual"_L1 };
constexpr std::array QtAssignedOptions { "style"_L1, "stylesheet"_L1, "qmljsdebugger"_L1 };
constexpr std::array QtFlagOptions { "reverse"_L1, "widgetcount"_L1, "testability"_L1, "nograb"_L1,
    "dograb"_L1, "sync"_L1, "qdevel"_L1, "qdebug"_L1 };

template<std::size_t N>
bool isOneOf(QStringView name, const std::array<QLatin1StringView, N> &options)
{
    return std::find(options.begin(), options.end(), name) != options.end();
}

QStringList withoutQtOptions(const QStringList &arguments)
{
    QStringList kept = arguments.mid(0, 1);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Qt reads "--style" as "-style".
        const QStringView option = QStringView(argument).mid(argument.startsWith(u"--"_s) ? 2 : 1);
        const qsizetype assigned = option.indexOf(u'=');
        const bool takesValue = isOneOf(option, QtValueOptions);
        const bool qtOption = argument.startsWith(u'-')
            && (takesValue || isOneOf(option, QtFlagOptions)
                || (assigned > 0 && isOneOf(option.left(assigned), QtAssignedOptions)));
        if (!qtOption)
            kept.append(argument);
        else if (takesValue)
            ++i;
    }
    return kept;
}

} // namespace

CommandLine readCommandLine(const QStringList &arguments)
{
    Parser p;
    const bool parsed = p.parser.parse(withoutQtOptions(arguments));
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
