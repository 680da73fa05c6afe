// SPDX-License-Identifier: GPL-3.0-or-later
#include "formatregistry.h"

#include "adiumformat.h"
#include "instantbirdformat.h"
#include "kdeformat.h"
#include "mastodonformat.h"
#include "matrixformat.h"
#include "mattermostformat.h"
#include "misskeyformat.h"
#include "pidginformat.h"
#include "pleromaformat.h"
#include "psiformat.h"
#include "slackformat.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

QString ThemeFormat::indexFileIn(const QString &folder) const
{
    if (indexFile().isEmpty() || !QFileInfo(QDir(folder).filePath(indexFile())).isFile())
        return {};
    return indexFile();
}

bool ThemeFormat::readFolder(const QString &, qint64, Theme &, QString &error) const
{
    error = u"no "_s + indexFile();
    return false;
}

const QList<const ThemeFormat *> &themeFormats()
{
    static const KdeFormat kde;
    static const PidginFormat pidgin;
    static const AdiumFormat adium;
    static const PsiFormat psi;
    static const InstantbirdFormat instantbird;
    static const MastodonFormat mastodon;
    static const MisskeyFormat misskey;
    static const PleromaFormat pleroma;
    static const MattermostFormat mattermost;
    static const SlackFormat slack;
    static const MatrixFormat matrix;
    static const QList<const ThemeFormat *> all { &kde, &pidgin, &adium, &psi, &instantbird,
        &mastodon, &misskey, &pleroma, &mattermost, &slack, &matrix };
    return all;
}

const ThemeFormat *themeFormat(QStringView name)
{
    for (const ThemeFormat *format : themeFormats()) {
        if (format->name() == name)
            return format;
    }
    return nullptr;
}

QString themeFormatNames()
{
    QStringList names;
    for (const ThemeFormat *format : themeFormats())
        names.append(format->name());
    return names.join(QStringLiteral(", "));
}

QStringList themeIndexFiles()
{
    QStringList names;
    for (const ThemeFormat *format : themeFormats()) {
        if (!format->indexFile().isEmpty())
            names.append(QString(format->indexFile()));
    }
    return names;
}
