// SPDX-License-Identifier: GPL-3.0-or-later
#include "rendercommand.h"

#include "codeindex.h"
#include "commandsupport.h"
#include "packreader.h"
#include "smilepack.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

int renderMessage(const QStringList &arguments, bool strict, QTextStream &out, QTextStream &err)
{
    SmilePack pack;
    pack.PackFile = arguments[0];
    const LoadResult loaded = LoadPack(pack);
    if (loaded.error)
        return CommandSupport::fail(err,
            u"%1: cannot read the pack (error %2)"_s.arg(arguments[0]).arg(loaded.error.number));

    QJsonArray parts;
    for (const MessagePart &part : matchCodes(pack.Items, arguments[1], strict)) {
        if (part.isCode())
            parts.append(QJsonObject { { u"code"_s, part.text }, { u"entry"_s, part.entry + 1 } });
        else
            parts.append(QJsonObject { { u"text"_s, part.text } });
    }
    out << QString::fromUtf8(QJsonDocument(parts).toJson(QJsonDocument::Compact)) << '\n';
    out.flush();
    return ExitCode::Success;
}
