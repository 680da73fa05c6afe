// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <array>

// Pieces of `whole` as QStrings that share whole's buffer instead of copying it. Qt's string
// data may start anywhere in its block, and a shared block is copied on the first change as
// usual, so a piece behaves as any string; it keeps the whole block alive while it lives.
// Reading a pack makes four fields per entry: one heap block each would cost more than
// decoding the file, and so would one atomic count per piece: the block's count is raised
// for many pieces at once, and what is left unused is given back at the end. The count never
// falls below the pieces alive, so a piece may go at any time; whole must outlive this.
class SharedPieces
{
public:
    explicit SharedPieces(const QString &whole)
        : m_whole(whole)
        , m_block(blockOf(whole))
    { }
    SharedPieces(const SharedPieces &) = delete;
    SharedPieces &operator=(const SharedPieces &) = delete;
    ~SharedPieces()
    {
        // whole holds a count of its own: this never frees the block.
        if (m_credit > 0)
            m_block->ref_.fetchAndSubOrdered(m_credit);
    }

    QString operator()(QStringView part)
    {
        // Only a piece of one character is looked at: the text may no longer be in the cache.
        return (*this)(part, part.size() == 1 ? part[0].unicode() : char16_t(0));
    }

    // The same, first being part's first character or, where the caller read the piece in a
    // file's bytes, its first byte (a byte from 0x80 on is no ASCII character either); only a
    // piece of one character needs it. The text itself is then not read at all.
    QString operator()(QStringView part, char16_t first)
    {
        if (part.isEmpty())
            return QString();
        // Most entries' Value is one digit: a static one-character string costs no count.
        static constexpr auto Ascii = [] {
            std::array<char16_t, 128> all {};
            for (char16_t c = 0; c < 128; ++c)
                all[c] = c;
            return all;
        }();
        Q_ASSERT(part.size() != 1 || (first < 128 ? first == part[0] : part[0].unicode() >= 128));
        if (part.size() == 1 && first < 128) // raw data, as fromRawData makes it
            return QString(QString::DataPointer(nullptr, const_cast<char16_t *>(&Ascii[first]), 1));
        if (!m_block)
            return part.toString(); // raw or static data has no block to share
        Q_ASSERT(part.data() >= m_whole.constData()
            && part.data() + part.size() <= m_whole.constData() + m_whole.size());
        return adopted(part);
    }

private:
    using Block = QTypedArrayData<char16_t>;

    static Block *blockOf(const QString &text)
    {
        return const_cast<QString::DataPointer &>(text.data_ptr()).d_ptr();
    }

    QString adopted(QStringView part)
    {
        constexpr int Batch = 4096;
        if (m_credit == 0) {
            m_block->ref_.fetchAndAddRelaxed(Batch);
            m_credit = Batch;
        }
        --m_credit;
        return QString(
            QString::DataPointer(m_block, const_cast<char16_t *>(part.utf16()), part.size()));
    }

    const QString &m_whole;
    Block *const m_block;
    int m_credit = 0;
};

// Empties strings, giving back the counts of those that are pieces of whole at once at the
// end rather than one atomic step each. whole must outlive this, and holds a count of its own.
class SharedPiecesRelease
{
public:
    explicit SharedPiecesRelease(const QString &whole)
        : m_block(const_cast<QString::DataPointer &>(whole.data_ptr()).d_ptr())
    { }
    SharedPiecesRelease(const SharedPiecesRelease &) = delete;
    SharedPiecesRelease &operator=(const SharedPiecesRelease &) = delete;
    ~SharedPiecesRelease()
    {
        if (m_count > 0)
            m_block->ref_.fetchAndSubOrdered(m_count);
    }

    void release(QString &text)
    {
        QString::DataPointer &data = text.data_ptr();
        if (!m_block || data.d_ptr() != m_block)
            return;
        // The count moves to m_count: the string is emptied without touching it.
        data.d = nullptr;
        data.ptr = nullptr;
        data.size = 0;
        ++m_count;
    }

private:
    QTypedArrayData<char16_t> *const m_block;
    qsizetype m_count = 0;
};
