#pragma once

#include <QString>
#include <QStringView>
#include <array>

// A piece of `whole` as a QString that shares whole's buffer instead of copying it. Qt's string
// data may start anywhere in its block, and a shared block is copied on the first change as
// usual, so the piece behaves as any string; it keeps the whole block alive while it lives.
// Reading a pack makes four fields per entry: one heap block each would cost more than
// decoding the file.
inline QString sharedText(const QString &whole, QStringView part)
{
    if (part.isEmpty())
        return QString();
    // Most entries' Value is one digit: a static one-character string costs no count at all.
    static constexpr auto Ascii = [] {
        std::array<char16_t, 128> all {};
        for (char16_t c = 0; c < 128; ++c)
            all[c] = c;
        return all;
    }();
    if (part.size() == 1 && part[0].unicode() < 128)
        return QString::fromRawData(reinterpret_cast<const QChar *>(&Ascii[part[0].unicode()]), 1);
    QString::DataPointer data = whole.data_ptr();
    if (!data.d_ptr())
        return part.toString(); // raw or static data has no block to share
    const qsizetype offset = part.data() - whole.constData();
    Q_ASSERT(offset >= 0 && offset + part.size() <= whole.size());
    data.setBegin(data.data() + offset);
    data.size = part.size();
    return QString(std::move(data));
}
