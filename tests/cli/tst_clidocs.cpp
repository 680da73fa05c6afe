// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's documents against the tool. Its --help is made from its one table of commands; the
// man page and the README must name the same commands, with the same arguments, and the same
// options, so that a command added to the table and not to them fails here.
#include "testhelpers.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString toolHelp(const QString &option = u"--help"_s)
{
    QProcess process;
    process.start(QStringLiteral(GRINWRIGHT_PACK_EXE), { option });
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The lines of text from the line after heading up to the first blank line.
QStringList section(const QString &text, const QString &heading)
{
    QStringList lines = text.split(u'\n');
    const qsizetype start = lines.indexOf(heading);
    if (start < 0)
        return {};
    lines = lines.mid(start + 1);
    const qsizetype end = lines.indexOf(QString());
    return end < 0 ? lines : lines.first(end);
}

// "name arguments" of each command --help lists, in its order.
QStringList helpCommands(const QString &help)
{
    QStringList calls;
    for (const QString &line : section(help, u"Commands:"_s)) {
        // A call starts two spaces in; its summary, after two more spaces, or on lines below.
        if (line.startsWith(u"  "_s) && !line.startsWith(u"   "_s))
            calls.append(line.trimmed().split(u"  "_s).first());
    }
    return calls;
}

// Every option the parser takes, long and short, as --help lists them.
QStringList helpOptions(const QString &help)
{
    QStringList options;
    static const QRegularExpression option(u"(?:^|, )(--?[a-z][a-z-]*)"_s);
    for (const QString &line : section(help, u"Options:"_s)) {
        const QString names = line.trimmed().split(u"  "_s).first();
        if (!line.startsWith(u"  -"_s))
            continue;
        for (const QRegularExpressionMatch &match : option.globalMatch(names))
            options.append(match.captured(1));
    }
    return options;
}

// A roff line as the reader sees it: .B and .I join their words with spaces, the alternating
// macros (.BR, .IR, ...) join them without.
QString roffText(const QString &line)
{
    static const QRegularExpression word(u"\"([^\"]*)\"|(\\S+)"_s);
    const qsizetype space = line.indexOf(u' ');
    const QString macro = line.left(space);
    QStringList words;
    for (const QRegularExpressionMatch &match : word.globalMatch(line.mid(space + 1)))
        words.append(match.captured(1).isNull() ? match.captured(2) : match.captured(1));
    const bool alternating = macro.size() == 3;
    return words.join(alternating ? QString() : u" "_s).replace(u"\\-"_s, u"-"_s);
}

// The lines of a man page section, from its .SH up to the next.
QStringList manSection(const QString &page, const QString &name)
{
    QStringList lines = page.split(u'\n');
    const qsizetype start = lines.indexOf(u".SH "_s + name);
    if (start < 0)
        return {};
    lines = lines.mid(start + 1);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).startsWith(u".SH"_s))
            return lines.first(i);
    }
    return lines;
}

QStringList manSynopsis(const QString &page)
{
    QStringList calls { QString() };
    for (const QString &line : manSection(page, u"SYNOPSIS"_s)) {
        if (line == u".br")
            calls.append(QString());
        else
            calls.last() += (calls.last().isEmpty() ? QString() : u" "_s) + roffText(line);
    }
    for (QString &call : calls)
        call.remove(QRegularExpression(u"^grinwright-pack "_s));
    return calls;
}

// The first word of the line after each .TP of a section: a command's or an option's name.
QStringList manTags(const QString &page, const QString &name)
{
    const QStringList lines = manSection(page, name);
    QStringList tags;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines.at(i) == u".TP")
            tags.append(roffText(lines.at(i + 1)));
    }
    return tags;
}

QStringList firstWords(const QStringList &calls)
{
    QStringList words;
    for (const QString &call : calls)
        words.append(call.section(u' ', 0, 0));
    return words;
}

} // namespace

class TestCliDocs : public QObject
{
    Q_OBJECT

private slots:
    void manPageAndReadmeFollowTheTool();
    void helpAllIsTheHelp();
    void readmeGivesTheRootFormOfSudo();
};

void TestCliDocs::manPageAndReadmeFollowTheTool()
{
    const QString help = toolHelp();
    const QStringList commands = helpCommands(help);
    QVERIFY2(commands.size() >= 10, qPrintable(help));
    const QString page = QString::fromUtf8(readFile(QStringLiteral(MAN_PAGE)));

    QCOMPARE(manSynopsis(page), commands);
    QCOMPARE(firstWords(manTags(page, u"COMMANDS"_s)), firstWords(commands));

    QStringList manOptions;
    static const QRegularExpression option(u"--?[a-z][a-z-]*"_s);
    for (const QString &tag : manTags(page, u"OPTIONS"_s)) {
        for (const QRegularExpressionMatch &match : option.globalMatch(tag))
            manOptions.append(match.captured());
    }
    QStringList options = helpOptions(help);
    QVERIFY(options.contains(u"--strict"_s));
    options.sort();
    manOptions.sort();
    QCOMPARE(manOptions, options);

    // The README's list of the calls, in its code block.
    const QString readme = QString::fromUtf8(readFile(QStringLiteral(README_FILE)));
    QStringList readmeCommands;
    static const QRegularExpression call(
        u"^grinwright-pack ([a-z]+) "_s, QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &match : call.globalMatch(readme))
        if (!readmeCommands.contains(match.captured(1)))
            readmeCommands.append(match.captured(1));
    QCOMPARE(readmeCommands, firstWords(commands));
}

// The tool takes none of Qt's own options, so --help-all has none to add: it prints --help,
// and --help, the man page and the README say so rather than promise Qt's options.
void TestCliDocs::helpAllIsTheHelp()
{
    const QString help = toolHelp();
    QVERIFY(!help.isEmpty());
    QCOMPARE(toolHelp(u"--help-all"_s), help);

    const QString page = QString::fromUtf8(readFile(QStringLiteral(MAN_PAGE)));
    const QString readme = QString::fromUtf8(readFile(QStringLiteral(README_FILE)));
    // The option's name and the two lines from it on, where each document says what it does.
    const auto passage = [](const QString &text, const QString &name) {
        const qsizetype at = text.indexOf(name);
        if (at < 0)
            return QString();
        const qsizetype end = text.indexOf(u'\n', text.indexOf(u'\n', at) + 1);
        return text.mid(at, end < 0 ? -1 : end - at).simplified();
    };
    const QList<std::pair<QString, QString>> documents {
        { u"--help"_s, passage(help, u"--help-all"_s) },
        { u"the man page"_s, passage(page, u".B \\-\\-help\\-all"_s) },
        { u"README"_s, passage(readme, u"`--help-all` "_s) },
    };
    for (const auto &[where, said] : documents)
        QVERIFY2(said.contains(u"none of Qt's own options"_s), qPrintable(where + u": "_s + said));
}

// A machine without sudo is run as root: every command README gives with sudo comes in its
// root form too.
void TestCliDocs::readmeGivesTheRootFormOfSudo()
{
    const QString readme = QString::fromUtf8(readFile(QStringLiteral(README_FILE)));
    QVERIFY(readme.contains(u"scripts/package"_s));
    QStringList commands;
    for (const QString &line : readme.split(u'\n'))
        commands.append(line.section(u'#', 0, 0).trimmed());
    for (const QString &command : std::as_const(commands)) {
        if (command.startsWith(u"sudo "_s))
            QVERIFY2(commands.contains(command.mid(5)), qPrintable(command));
    }
}

QTEST_GUILESS_MAIN(TestCliDocs)
#include "tst_clidocs.moc"
