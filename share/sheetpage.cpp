#include "contactsheet.h"

#include "filebytes.h"
#include "sheetentries.h"
#include "smilepack.h"

#include <QMimeDatabase>

using namespace Qt::StringLiterals;

namespace {

// A page for the web embeds pictures of a few kilobytes; a far larger one is left out, and
// so are all pictures once the page holds this much of them.
constexpr qint64 MaxEmbeddedBytes = qint64(4) << 20;
constexpr qint64 MaxEmbeddedTotal = qint64(256) << 20;

// Escaped for text and for attributes in double quotes; characters HTML does not allow in
// text (controls, lone surrogates) become U+FFFD.
QString escaped(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            clean += c;
            clean += text.at(++i);
        } else if (c.isSurrogate() || (c.unicode() < 0x20 && c != u'\t' && c != u'\n')
            || (c.unicode() >= 0x7f && c.unicode() < 0xa0)) {
            clean += QChar(QChar::ReplacementCharacter);
        } else {
            clean += c;
        }
    }
    return clean.toHtmlEscaped();
}

// The picture as a data: URL, its type by its contents (a .gif that is a PNG stays a PNG).
QString embedded(const QString &file, qint64 &total)
{
    QByteArray bytes;
    if (file.isEmpty() || total >= MaxEmbeddedTotal || readWholeFile(file, bytes, MaxEmbeddedBytes))
        return {};
    total += bytes.size();
    const QString type = QMimeDatabase().mimeTypeForData(bytes).name();
    if (!type.startsWith(u"image/"_s))
        return {};
    return u"data:"_s + type + u";base64,"_s + QString::fromLatin1(bytes.toBase64());
}

} // namespace

QByteArray sheetPage(const SmilePack &pack, const SheetOptions &options)
{
    const SheetTexts &texts = options.texts;
    const QList<SheetEntry> entries = sheetEntries(pack, options.withHidden);
    const QString title = escaped(sheetTitle(pack, texts.count, entries.size()));
    const QString name = escaped(pack.Name.trimmed().isEmpty() ? pack.PackTitle : pack.Name);

    QString page;
    page += u"<!DOCTYPE html>\n<html lang=\""_s + escaped(texts.language) + u"\">\n<head>\n"_s
        + u"<meta charset=\"utf-8\">\n<title>"_s + name + u"</title>\n"_s
        + u"<style>\nbody{font-family:sans-serif}table{border-collapse:collapse}"_s
        + u"td,th{border:1px solid #ccc;padding:4px 8px;text-align:left}"_s
        + u"tr.hidden{background:#eee}code{white-space:pre-wrap}\n</style>\n</head>\n<body>\n"_s
        + u"<h1>"_s + title + u"</h1>\n<table>\n<thead><tr><th>"_s + escaped(texts.picture)
        + u"</th><th>"_s + escaped(texts.codes) + u"</th><th>"_s + escaped(texts.pastedCode)
        + u"</th></tr></thead>\n<tbody>\n"_s;
    qint64 embeddedBytes = 0;
    for (const SheetEntry &entry : entries) {
        const SmileItem &item = *entry.item;
        page += item.Hidden ? u"<tr class=\"hidden\"><td>"_s : u"<tr><td>"_s;
        const QString source = embedded(entry.pictureFile, embeddedBytes);
        if (!source.isEmpty())
            page
                += u"<img src=\""_s + source + u"\" alt=\""_s + escaped(item.PasteSmile) + u"\">"_s;
        page += u"</td><td>"_s;
        const QStringList codes = item.Smiles.split(u' ', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < codes.size(); ++i)
            page += (i ? u" <code>"_s : u"<code>"_s) + escaped(codes.at(i)) + u"</code>"_s;
        page += u"</td><td><code>"_s + escaped(item.PasteSmile) + u"</code>"_s;
        if (item.Hidden)
            page += u" ("_s + escaped(texts.hidden) + u')';
        page += u"</td></tr>\n"_s;
    }
    page += u"</tbody>\n</table>\n</body>\n</html>\n"_s;
    return page.toUtf8();
}
