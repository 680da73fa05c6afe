// SPDX-License-Identifier: GPL-3.0-or-later
#include "contactsheet.h"

#include "filebytes.h"
#include "picturesize.h"
#include "sheetentries.h"
#include "sheetpicture.h"
#include "smilepack.h"

#include <QHash>
#include <QMimeDatabase>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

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

// The pictures as data: URLs, their types by their contents (a .gif that is a PNG stays a
// PNG), each file read once.
class PagePictures
{
public:
    // The URL of entry's picture; empty, and its problem said once, when it is left out.
    QString source(const SheetEntry &entry, QList<SheetProblem> &problems);

private:
    struct Source
    {
        QString url; // empty for one left out
        qint64 bytes = 0;
    };
    Source read(const SheetEntry &entry, QList<SheetProblem> &problems);

    QHash<QString, Source> m_sources;
    QSet<QString> m_said;
    qint64 m_total = 0;
};

QString PagePictures::source(const SheetEntry &entry, QList<SheetProblem> &problems)
{
    const QString &file = entry.pictureFile;
    if (file.isEmpty())
        return {};
    auto known = m_sources.constFind(file);
    if (known == m_sources.constEnd())
        known = m_sources.insert(file, read(entry, problems));
    if (known->url.isEmpty())
        return {};
    if (m_total >= SheetPictureCaps::PageMaxBytesInAll) {
        if (!m_said.contains(file)) {
            m_said.insert(file);
            problems.append(sheetProblem(entry, SheetProblem::Kind::PastPageBudget));
        }
        return {};
    }
    m_total += known->bytes;
    return known->url;
}

PagePictures::Source PagePictures::read(const SheetEntry &entry, QList<SheetProblem> &problems)
{
    const auto leftOut = [&](SheetProblem::Kind kind, QSize size = {}) {
        m_said.insert(entry.pictureFile);
        SheetProblem problem = sheetProblem(entry, kind);
        problem.size = size;
        problems.append(problem);
        return Source {};
    };
    QByteArray bytes;
    if (const PackError error
        = readWholeFile(entry.pictureFile, bytes, SheetPictureCaps::PageMaxFileBytes)) {
        if (error.number == ErrorNumber::OutOfMemory)
            return leftOut(SheetProblem::Kind::FileTooLarge);
        SheetProblem problem = sheetProblem(entry, SheetProblem::Kind::Unreadable);
        problem.reason = error.description;
        m_said.insert(entry.pictureFile);
        problems.append(problem);
        return {};
    }
    const QString type = QMimeDatabase().mimeTypeForData(bytes).name();
    if (!type.startsWith(u"image/"_s))
        return leftOut(SheetProblem::Kind::NotPicture);
    // A browser would decode it whole: the caps of the sheet's pictures hold here too.
    const QSize size = pictureSize(entry.pictureFile);
    if (size.width() > SheetPictureCaps::MaxSide || size.height() > SheetPictureCaps::MaxSide)
        return leftOut(SheetProblem::Kind::TooLarge, size);
    return { u"data:"_s + type + u";base64,"_s + QString::fromLatin1(bytes.toBase64()),
        bytes.size() };
}

} // namespace

QByteArray sheetPage(
    const SmilePack &pack, const SheetOptions &options, QList<SheetProblem> *problems)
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
    QList<SheetProblem> found = faultsOf(entries);
    PagePictures pictures;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i % 128 == 127) {
            if (options.cancel && options.cancel->load())
                return {};
            if (options.progress)
                options.progress(i, entries.size());
        }
        const SheetEntry &entry = entries.at(i);
        const SmileItem &item = *entry.item;
        page += item.Hidden ? u"<tr class=\"hidden\"><td>"_s : u"<tr><td>"_s;
        const QString source = pictures.source(entry, found);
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
    if (problems)
        *problems = inPackOrder(std::move(found));
    return page.toUtf8();
}
