// SPDX-License-Identifier: GPL-3.0-or-later
#include "packfixtures.h"

#include "packwriter.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// Smiley codes as large packs hold them: a word between colons, Cyrillic or ASCII, numbered
// so that every entry has its own, beside a plain ASCII face.
const std::array<QString, 8> SmileyWords { u"smile"_s, u"улыбка"_s, u"wink"_s, u"смех"_s, u"sad"_s,
    u"грусть"_s, u"cool"_s, u"подмигивание"_s };
const std::array<QString, 6> AsciiFaces { u":)"_s, u":-D"_s, u";)"_s, u":("_s, u"8-)"_s, u":-P"_s };

SmilePack withHeader()
{
    SmilePack pack;
    pack.Name = u"Мои смайлы"_s;
    pack.Author = u"New Autor"_s;
    pack.Date = u"05.03.24"_s;
    pack.Version = u"1.0"_s;
    pack.SelectionSize = u"25,25"_s;
    pack.ButtonSmiley = u"=)"_s;
    return pack;
}

// A field of exactly 1,000 characters, different for each entry and field, that reads back as
// written (no quotes, commas or spaces at its ends).
QString longField(int entry, int field)
{
    static const QString Pattern = u"смайл-smile_ёжик.Ghost~"_s;
    QString text;
    text.reserve(1000);
    const QString stamp = u"%1.%2-"_s.arg(entry).arg(field);
    text.append(stamp);
    qsizetype at = (entry + field) % Pattern.size();
    while (text.size() < 1000) {
        text.append(Pattern.at(at));
        at = (at + 1) % Pattern.size();
    }
    return text;
}

} // namespace

namespace PackFixtures {

SmilePack largest()
{
    SmilePack pack = withHeader();
    pack.Items.reserve(SmilePack::MaxCount);
    for (int i = 0; i < SmilePack::MaxCount; ++i) {
        const QString code = u':' + SmileyWords[i % SmileyWords.size()] + QString::number(i) + u':';
        // Most entries keep the value a new entry gets.
        const QString value = i % 10 == 0 ? QString::number(i % 100 + 1) : u"0"_s;
        pack.Items.append({ u"faces\\smile_%1.gif"_s.arg(i, 5, 10, QLatin1Char('0')), value,
            code + u' ' + AsciiFaces[i % AsciiFaces.size()], code });
    }
    pack.Count = SmilePack::MaxCount;
    return pack;
}

SmilePack longFields()
{
    SmilePack pack = withHeader();
    pack.Items.reserve(SmilePack::MaxCount);
    for (int i = 0; i < SmilePack::MaxCount; ++i)
        pack.Items.append({ longField(i, 0), longField(i, 1), longField(i, 2), longField(i, 3) });
    pack.Count = SmilePack::MaxCount;
    return pack;
}

SmilePack firstEntries(int count)
{
    SmilePack pack = largest();
    pack.Items.resize(count);
    pack.Count = qint16(count);
    return pack;
}

QByteArray tinyGif()
{
    // GIF89a, 1 x 1, a two-colour table, one white pixel.
    static const unsigned char Bytes[] = { 0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01,
        0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00,
        0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02,
        0x44, 0x01, 0x00, 0x3B };
    return QByteArray(reinterpret_cast<const char *>(Bytes), sizeof(Bytes));
}

bool writePictures(const SmilePack &pack, const QString &folder)
{
    const QByteArray gif = tinyGif();
    for (const SmileItem &item : pack.Items) {
        const QString fileName = QDir(folder).filePath(QString(item.Path).replace(u'\\', u'/'));
        if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
            return false;
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(gif) != gif.size())
            return false;
    }
    return true;
}

bool writePack(SmilePack pack, const QString &fileName)
{
    pack.PackFile = fileName;
    return !SavePack(pack).isError();
}

} // namespace PackFixtures
