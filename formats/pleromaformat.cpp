// SPDX-License-Identifier: GPL-3.0-or-later
#include "pleromaformat.h"

#include "jsonindex.h"

#include "emojinames.h"
#include "folderfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

const QString OlderIndex = u"emoji.txt"_s;

bool readPackJson(QByteArrayView bytes, Theme &theme, QString &error, const QString &format)
{
    QJsonDocument document;
    if (!readJsonIndex(bytes, document, error))
        return false;
    // lib/pleroma/emoji/pack.ex: a "files" that is no map loads nothing.
    const QJsonValue files = document.object().value(u"files"_s);
    if (!files.isObject()) {
        error = u"\"files\" is not a map of names to files"_s;
        return false;
    }
    const QJsonObject map = files.toObject();
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!it.value().isString())
            continue;
        theme.entries.append(
            { it.value().toString(), { codeOfName(it.key()) }, false, it.key(), QString() });
    }
    const QJsonObject pack = document.object().value(u"pack"_s).toObject();
    QStringList notRead;
    for (const QString &key : { u"description"_s, u"homepage"_s, u"license"_s }) {
        if (!pack.value(key).toString().isEmpty())
            notRead.append(key);
    }
    if (!notRead.isEmpty())
        theme.readNotes.append(
            { ThemeWarning::Kind::FieldsNotRead, format, { notRead.join(u", "_s) } });
    return true;
}

// "name, /emoji/PACK/file.png[, tag...]": the path is the one the server serves, below the
// pack's own folder.
bool readEmojiTxt(QByteArrayView bytes, Theme &theme, const QString &format)
{
    bool tags = false;
    for (const QByteArray &raw : bytes.toByteArray().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u',');
        if (fields.size() < 2)
            continue;
        const QString name = fields.at(0).trimmed();
        QString path = fields.at(1).trimmed();
        if (path.startsWith(u"/emoji/"_s))
            path = path.section(u'/', 3);
        tags = tags || fields.size() > 2;
        if (!name.isEmpty() && !path.isEmpty())
            theme.entries.append({ path, { codeOfName(name) }, false, name, QString() });
    }
    if (tags)
        theme.readNotes.append({ ThemeWarning::Kind::FieldsNotRead, format, { u"tags"_s } });
    return true;
}

} // namespace

QString PleromaFormat::indexFileIn(const QString &folder) const
{
    for (const QString &name : { QString(indexFile()), OlderIndex }) {
        if (QFileInfo(QDir(folder).filePath(name)).isFile())
            return name;
    }
    return {};
}

bool PleromaFormat::isIndexFile(const QString &fileName) const
{
    return fileName == indexFile() || fileName == OlderIndex;
}

QString PleromaFormat::indexPattern() const
{
    return indexFile() + u' ' + OlderIndex;
}

QByteArray PleromaFormat::write(const Theme &theme, QList<ThemeWarning> &) const
{
    QJsonObject files;
    for (const ThemeEntry &entry : theme.entries)
        files.insert(entry.name, entry.file);
    const ThemeDetails &details = theme.details;
    const QJsonObject pack { { u"description"_s, details.description },
        { u"homepage"_s, details.homepage }, { u"license"_s, details.license },
        { u"share-files"_s, true } };
    const QJsonObject index { { u"files"_s, files }, { u"pack"_s, pack },
        { u"files_count"_s, files.size() } };
    return QJsonDocument(index).toJson(QJsonDocument::Indented);
}

bool PleromaFormat::read(QByteArrayView bytes, Theme &theme, QString &error) const
{
    // The index is told by its content: pack.json is an object, emoji.txt lines of text.
    const QByteArray start = bytes.toByteArray().trimmed().left(1);
    if (start == "{")
        return readPackJson(bytes, theme, error, QString(name()));
    return readEmojiTxt(bytes, theme, QString(name()));
}

bool PleromaFormat::readFolder(
    const QString &folder, qint64 maxFiles, Theme &theme, QString &error) const
{
    const auto pick = [](const QString &file) -> FolderPick {
        const QFileInfo info(file);
        if (info.suffix() != u"png" && info.suffix() != u"gif")
            return {};
        return { FolderPick::Kind::Taken, info.completeBaseName(), {} };
    };
    return readPicturesByName(folder, maxFiles, QString(name()), pick,
        u"no pack.json, emoji.txt, .png or .gif"_s, theme, error);
}
