// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "charscan.h"
#include "codepagecache.h"
#include "smileitem.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QStringView>
#include <cstring>
#include <functional>
#include <optional>

// The speed of writing a new pack: its Windows-1251 bytes made straight from the fields, one
// byte per character, with no text made first (which costs more than the bytes themselves).
// The members are inline: half a million pieces go through put(), and a call for each costs
// as much as the copying.

// Asks for the fields of an entry some entries ahead of the one being written. Each field of
// an entry made in the editor is a block of its own somewhere on the heap: asked for early,
// its characters are there by the time they are written.
inline void prefetchFields(const SmileItem &later)
{
    for (int f = 0; f < EntryFieldCount; ++f)
        __builtin_prefetch(later.field(EntryField(f)).constData());
}

// How many entries ahead prefetchFields looks.
inline constexpr qsizetype PrefetchAhead = 8;

// A sink for the writer's form (put(QStringView), put(QLatin1StringView)) that makes the bytes
// at once. Gives up at a character that must go to ICU. Made whole (the bytes grow as
// needed), or handed to a sink a chunk at a time, which stops the work by returning false; a
// chunk's bytes stay in the cache while they are written.
class Cp1251Bytes
{
public:
    using Sink = std::function<bool(QByteArrayView)>;

    explicit Cp1251Bytes(qsizetype size, Sink sink = {})
        : m_bytes(size, Qt::Uninitialized)
        , m_at(m_bytes.data())
        , m_end(m_at + m_bytes.size())
        , m_sink(std::move(sink))
    { }

    void put(QStringView piece)
    {
        while (!stopped()) {
            const qsizetype n = room(piece.size());
            char *const out = m_at;
            m_at += n;
            // Most pieces are ASCII through and through: copied here, without a call.
            const qsizetype ascii = copyAsciiPrefix(piece.utf16(), n, out);
            if (ascii < n)
                m_whole = encodeCp1251Cached(piece.sliced(ascii, n - ascii), out + ascii, m_fits);
            if (n == piece.size())
                return;
            piece = piece.sliced(n);
        }
    }

    void put(QLatin1StringView piece)
    {
        // The form's own pieces are a few bytes of a size known here: no call.
        if (Q_LIKELY(m_end - m_at >= piece.size())) {
            std::memcpy(m_at, piece.data(), piece.size());
            m_at += piece.size();
            return;
        }
        while (!stopped()) {
            const qsizetype n = room(piece.size());
            std::memcpy(m_at, piece.data(), n);
            m_at += n;
            if (n == piece.size())
                return;
            piece = piece.sliced(n);
        }
    }

    // The rest to the sink.
    void flush()
    {
        if (m_sink && !stopped() && m_at != m_bytes.constData()) {
            m_whole = m_sink(QByteArrayView(m_bytes.constData(), m_at));
            m_at = m_bytes.data();
        }
    }

    // False once a character had to go to ICU (or the sink stopped the work).
    bool whole() const { return m_whole; }
    bool fits() const { return m_fits; }

    // Made whole: empty when a character had to go to ICU.
    std::optional<QByteArray> take(bool *fits)
    {
        if (!m_whole)
            return std::nullopt;
        if (fits)
            *fits = m_fits;
        m_bytes.truncate(m_at - m_bytes.constData());
        return std::move(m_bytes);
    }

private:
    // Work handed to a sink ends at a character the code page lacks: the file goes to UTF-8.
    bool stopped() const { return !m_whole || (m_sink && !m_fits); }

    // How many of the next `more` bytes fit at m_at: all of them when made whole, else as
    // many as a chunk holds.
    qsizetype room(qsizetype more)
    {
        if (Q_LIKELY(m_end - m_at >= more))
            return more;
        if (m_sink) {
            flush();
            return qMin(more, m_end - m_at);
        }
        const qsizetype used = m_at - m_bytes.constData();
        m_bytes.resize(2 * (used + more));
        m_at = m_bytes.data() + used;
        m_end = m_bytes.data() + m_bytes.size();
        return more;
    }

    QByteArray m_bytes;
    // The bytes' own memory, not asked of m_bytes again at every piece.
    char *m_at;
    char *m_end;
    Sink m_sink;
    bool m_whole = true;
    bool m_fits = true;
};
