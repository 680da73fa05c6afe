#pragma once

// A pack folder as an author publishes it: pictures in folders, one named in other letter
// case, a hidden entry, a picture named twice, an entry without one, and files no entry names.

#include "testhelpers.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>

// A picture of one colour, so that a sheet shows where it was drawn.
inline QByteArray solidPng(QColor colour, QSize size = QSize(24, 24))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Every name below root with what it holds: a file's bytes, a link's target (not followed),
// so that what must survive a refused command can be compared before and after.
inline QMap<QString, QByteArray> folderState(const QString &root)
{
    QMap<QString, QByteArray> state;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString name = QDir(root).relativeFilePath(path);
        if (info.isSymLink())
            state.insert(name, "link to " + info.symLinkTarget().toUtf8());
        else if (info.isDir())
            state.insert(name, "folder");
        else
            state.insert(name, readFile(path));
    }
    return state;
}

struct PublishedPack
{
    PublishedPack()
    {
        ok = QDir().mkpath(folder())
            && writeFile(file(QStringLiteral("img/smile.png")), solidPng(Qt::red))
            && writeFile(file(QStringLiteral("img/sad.png")), solidPng(Qt::blue))
            && writeFile(file(QStringLiteral("img/sub/wink.png")), solidPng(Qt::green))
            && writeFile(file(QStringLiteral("img/unused.png")), solidPng(Qt::black))
            && writeFile(file(QStringLiteral("notes.txt")), "not for the archive")
            && writeFile(pack(),
                "Name = \"Faces <&>\"\r\nAuthor = \"Ann\"\r\nVersion = \"2.0\"\r\n"
                "SelectionSize = 24,24\r\n; a comment kept byte for byte\r\n"
                "Smiley = \"img\\smile.png\", 0, \":) :-)\", \":)\"\r\n"
                "Smiley = \"img\\SAD.PNG\", 0, \":(\", \":(\"\r\n"
                "Smiley* = \"img\\sub\\wink.png\", 0, \";)\", \";)\"\r\n"
                "Smiley = \"img\\smile.png\", 0, \":D\", \":D\"\r\n"
                "Smiley = \"\", 0, \":|\", \":|\"\r\n");
    }
    QString folder() const { return root.filePath(QStringLiteral("Faces")); }
    QString file(const QString &name) const { return folder() + u'/' + name; }
    QString pack() const { return file(QStringLiteral("Faces.asl")); }
    QString path(const QString &name) const { return root.filePath(name); }

    // What the archive must hold: the pack and the pictures as they are on disk.
    QStringList members() const
    {
        return { QStringLiteral("Faces/"), QStringLiteral("Faces/Faces.asl"),
            QStringLiteral("Faces/img/sad.png"), QStringLiteral("Faces/img/smile.png"),
            QStringLiteral("Faces/img/sub/wink.png") };
    }

    QTemporaryDir root;
    bool ok = false;
};
