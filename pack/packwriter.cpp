#include "packwriter.h"

#include "filebytes.h"

namespace {

constexpr QLatin1StringView LineEnd("\r\n");
constexpr QLatin1StringView Quote("\"");
constexpr QLatin1StringView Separator(", ");
constexpr QLatin1StringView EntryKey("Smiley = ");
constexpr QLatin1StringView Equals(" = ");

// Entries written: 0 .. Count-1, and never past the end of the table.
qsizetype entriesToWrite(const SmilePack &pack)
{
    return qBound(qsizetype(0), qsizetype(pack.Count), pack.Items.size());
}

qsizetype textSize(const SmilePack &pack, qsizetype entries)
{
    qsizetype size = 128;
    for (int field = 0; field < HeaderFieldCount; ++field)
        size += pack.header(static_cast<HeaderField>(field)).size();
    constexpr qsizetype EntryFrame = 9 + 6 + 2 + 2 + 2 + 2;
    for (qsizetype i = 0; i < entries; ++i) {
        const SmileItem &item = pack.Items.at(i);
        size += EntryFrame + item.Path.size() + item.Value.size() + item.Smiles.size()
            + item.PasteSmile.size();
    }
    return size;
}

void appendHeader(QString &text, const SmilePack &pack, HeaderField field)
{
    // SelectionSize is the one header value written without quotes.
    const bool quoted = field != HeaderField::SelectionSize;
    text.append(headerKey(field)).append(Equals);
    if (quoted)
        text.append(Quote);
    text.append(pack.header(field));
    if (quoted)
        text.append(Quote);
    text.append(LineEnd);
}

} // namespace

QString packText(const SmilePack &pack)
{
    const qsizetype entries = entriesToWrite(pack);
    QString text;
    text.reserve(textSize(pack, entries));
    for (int field = 0; field < HeaderFieldCount; ++field)
        appendHeader(text, pack, static_cast<HeaderField>(field));
    text.append(LineEnd).append(LineEnd);
    for (qsizetype i = 0; i < entries; ++i) {
        const SmileItem &item = pack.Items.at(i);
        text.append(EntryKey)
            .append(Quote)
            .append(item.Path)
            .append(Quote)
            .append(Separator)
            .append(item.Value)
            .append(Separator)
            .append(Quote)
            .append(item.Smiles)
            .append(Quote)
            .append(Separator)
            .append(Quote)
            .append(item.PasteSmile)
            .append(Quote)
            .append(LineEnd);
    }
    return text;
}

QByteArray packBytes(const SmilePack &pack, PackEncoding *written)
{
    const QString text = packText(pack);
    PackEncoding encoding = pack.encoding;
    bool fits = true;
    QByteArray bytes = encodePackText(text, encoding, &fits);
    // What is written must read back as written: a character that Windows-1251 lacks, or
    // Windows-1251 bytes that the reader would take for UTF-8, send the whole file to
    // UTF-8 with a mark.
    if (encoding == PackEncoding::Windows1251
        && (!fits || detectPackEncoding(bytes) != PackEncoding::Windows1251)) {
        encoding = PackEncoding::Utf8Bom;
        bytes = encodePackText(text, encoding);
    }
    if (written)
        *written = encoding;
    return bytes;
}

PackError SavePack(const SmilePack &pack)
{
    return writeWholeFile(pack.PackFile, packBytes(pack));
}
