// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandtable.h"

#include "commandsupport.h"
#include "packcommands.h"
#include "picturecommands.h"
#include "rendercommand.h"
#include "sharecommands.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace CommandSupport;

namespace {

using Takes = Command::Takes;
constexpr int Any = Command::Any;

// The pack itself, unless -o names another file.
QString outputOf(const CommandCall &call)
{
    return call.output.value_or(call.arguments.first());
}

const QList<Command> Table = {
    { "dump"_L1, "PACK"_L1, "print PACK as JSON"_L1, 1, 1, "dump takes one PACK"_L1, Takes::Nothing,
        [](const CommandCall &c) {
            return dumpPack(c.arguments[0], c.out, c.err);
        } },
    { "build"_L1, "JSON OUT"_L1,
        "write the pack that JSON describes to OUT\n(- for standard output)"_L1, 2, 2,
        "build takes JSON and OUT"_L1, Takes::Nothing,
        [](const CommandCall &c) {
            return buildPack(c.arguments[0], c.arguments[1], c.out, c.err);
        } },
    { "check"_L1, "PACK... [--target NAME[,NAME...]]"_L1,
        "list the problems of each PACK; --target also\n"
        "what each server NAME would refuse: mastodon,\n"
        "misskey, pleroma, mattermost, slack, matrix,\n"
        "discord, telegram, signal, whatsapp"_L1,
        1, Any, "check takes one PACK or more"_L1, Takes::Target,
        [](const CommandCall &c) {
            return checkPacks(c.arguments, c.formatOptions.target, c.out, c.err);
        } },
    { "resave"_L1, "PACK [-o OUT]"_L1, "read PACK and write it back, to OUT or in place"_L1, 1, 1,
        "resave takes one PACK"_L1, Takes::Output,
        [](const CommandCall &c) {
            return resavePack(c.arguments[0], outputOf(c), c.out, c.err);
        } },
    { "set"_L1, "PACK [-o OUT] ASSIGNMENT..."_L1,
        "change fields and save as the editor saves:\n"
        "Field=Value for a header field (Name, Author,\n"
        "Date, Version, SelectionSize, ButtonSmiley),\n"
        "N.Field=Value for entry N, counted from 1 (Path,\n"
        "Value, Smiles, PasteSmile, Hidden=true|false)\n"
        "e.g. set faces.asl Author=Me 3.Smiles=\";) ;-)\""_L1,
        2, Any, "set takes PACK and one ASSIGNMENT or more"_L1, Takes::Output,
        [](const CommandCall &c) {
            return setInPack(c.arguments[0], c.arguments.mid(1), outputOf(c), c.out, c.err);
        } },
    { "add"_L1, "PACK PICTURE... [-o OUT]"_L1,
        "one new entry per picture, codes :NAME: from\n"
        "its file name; pictures named already skipped"_L1,
        2, Any, "add takes PACK and one PICTURE or more"_L1, Takes::Output,
        [](const CommandCall &c) {
            return addPictures(c.arguments[0], c.arguments.mid(1), outputOf(c), c.out, c.err);
        } },
    { "unused"_L1, "PACK"_L1,
        "list the pictures in and below PACK's folder\nthat no entry names"_L1, 1, 1,
        "unused takes one PACK"_L1, Takes::Nothing,
        [](const CommandCall &c) {
            return listUnusedPictures(c.arguments[0], c.out, c.err);
        } },
    // The theme commands check their arguments and options themselves.
    { "export"_L1, "PACK --format NAME -o DIR [--archive] [--fit]"_L1,
        "write PACK into DIR as a theme of another\n"
        "chat program: kde, pidgin, adium, psi,\n"
        "instantbird; or as a server's pack: mastodon,\n"
        "misskey, pleroma, mattermost, slack, matrix;\n"
        "--archive also packs it; --fit makes a server's\n"
        "pictures fit its limits"_L1,
        0, Any, ""_L1, Takes::Output | Takes::Format,
        [](const CommandCall &c) {
            return runFormatCommand(u"export"_s, c.arguments, c.output, c.formatOptions, c.err);
        } },
    { "import"_L1, "SOURCE -o OUT [--format NAME]"_L1,
        "write the theme folder or archive as pack OUT;\n"
        "--format mastodon|matrix reads pictures named\n"
        "by their shortcodes"_L1,
        0, Any, ""_L1, Takes::Output | Takes::Format,
        [](const CommandCall &c) {
            return runFormatCommand(u"import"_s, c.arguments, c.output, c.formatOptions, c.err);
        } },
    { "render"_L1, "PACK MESSAGE [--strict]"_L1, "print MESSAGE split by PACK's codes, as JSON"_L1,
        2, 2, "render takes PACK and MESSAGE"_L1, Takes::Strict,
        [](const CommandCall &c) {
            return renderMessage(c.arguments, c.strict, c.out, c.err);
        } },
    { "bundle"_L1, "PACK -o OUT.zip|OUT.tar.gz"_L1,
        "pack PACK and every picture it names into one\narchive that installs as it is"_L1, 1, 1,
        "bundle takes one PACK"_L1, Takes::Output,
        [](const CommandCall &c) {
            return bundleCommand(c.arguments[0], c.output, c.err);
        } },
    { "unpack"_L1, "ARCHIVE -o DIR [--pack NAME]"_L1,
        "unpack an archive holding a pack into DIR and\nprint the pack's path"_L1, 1, 1,
        "unpack takes one ARCHIVE"_L1, Takes::Output | Takes::Pack,
        [](const CommandCall &c) {
            return unpackCommand(c.arguments[0], c.output, c.formatOptions.pack, c.out, c.err);
        } },
    { "sheet"_L1, "PACK -o OUT.png|OUT.html [--hidden]"_L1,
        "draw the pack's smileys as a picture or a page"_L1, 1, 1, "sheet takes one PACK"_L1,
        Takes::Output | Takes::Hidden,
        [](const CommandCall &c) {
            return sheetCommand(c.arguments[0], c.output, c.formatOptions.hidden, c.err);
        } },
};

// "a, b and c": the commands that take what.
QString namesTaking(int what)
{
    QStringList names;
    for (const Command &command : Table) {
        if (command.takes & what)
            names.append(command.name);
    }
    QString last = names.takeLast();
    return names.isEmpty() ? last : names.join(u", "_s) + u" and "_s + last;
}

} // namespace

const QList<Command> &commandTable()
{
    return Table;
}

QString commandsHelp()
{
    // Two columns: a short call on the line of its summary, a long one on a line of its own.
    constexpr qsizetype Column = 24;
    QString text = u"Commands:\n"_s;
    for (const Command &command : Table) {
        QString call = u"  "_s + command.name + u' ' + command.synopsis;
        const QStringList lines = QString(command.summary).split(u'\n');
        if (call.size() < Column - 1)
            text += call.leftJustified(Column) + lines.first() + u'\n';
        else
            text += call + u'\n' + QString(Column, u' ') + lines.first() + u'\n';
        for (qsizetype i = 1; i < lines.size(); ++i)
            text += QString(Column, u' ') + lines.at(i) + u'\n';
    }
    return text;
}

int runCommand(const QString &command, const CommandCall &call)
{
    if (command.isEmpty())
        return usage(call.err, u"no command given"_s);
    const auto row = std::find_if(
        Table.begin(), Table.end(), [&](const Command &entry) { return entry.name == command; });
    if (row == Table.end())
        return usage(call.err, u"unknown command \"%1\""_s.arg(command));
    if (call.strict && !(row->takes & Takes::Strict))
        return usage(call.err, u"--strict is for %1 only"_s.arg(namesTaking(Takes::Strict)));
    const FormatOptions &format = call.formatOptions;
    // import takes them only to refuse them in its own words.
    if ((format.format || format.archive || format.givesDetails()) && !(row->takes & Takes::Format))
        return usage(
            call.err, u"--format, --archive and export's details are for export and import only"_s);
    if (format.pack && !(row->takes & Takes::Pack))
        return usage(call.err, u"--pack is for %1 only"_s.arg(namesTaking(Takes::Pack)));
    if (format.target && !(row->takes & Takes::Target))
        return usage(call.err, u"--target is for %1 only"_s.arg(namesTaking(Takes::Target)));
    if (format.hidden && !(row->takes & Takes::Hidden))
        return usage(call.err, u"--hidden is for %1 only"_s.arg(namesTaking(Takes::Hidden)));
    if (call.output && !(row->takes & Takes::Output))
        return usage(call.err, u"-o is for %1 only"_s.arg(namesTaking(Takes::Output)));
    if (call.output && call.output->isEmpty() && !(row->takes & Takes::Format))
        return usage(call.err, u"-o needs a file name"_s);
    const qsizetype count = call.arguments.size();
    if (count < row->minArguments || (row->maxArguments != Any && count > row->maxArguments))
        return usage(call.err, row->arityError);
    return row->run(call);
}
