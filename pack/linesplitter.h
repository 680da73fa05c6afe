// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "charscan.h"

#include <QStringView>

// Walks a text line by line without copying. CR LF, a lone LF and a lone CR each end a
// line; the text after the last line end is a line too (empty after a final line end),
// and an empty text has no lines.
class LineSplitter
{
public:
    explicit LineSplitter(QStringView text)
        : m_text(text)
        , m_pos(text.isEmpty() ? 1 : 0)
    { }

    bool next(QStringView &line)
    {
        const qsizetype size = m_text.size();
        if (m_pos > size)
            return false;
        const char16_t *const data = m_text.utf16();
        const qsizetype end = findEither(data, m_pos, size, u'\n', u'\r');
        line = m_text.sliced(m_pos, end - m_pos);
        if (end < size && data[end] == u'\r' && end + 1 < size && data[end + 1] == u'\n')
            m_pos = end + 2;
        else
            m_pos = end + 1;
        return true;
    }

private:
    QStringView m_text;
    qsizetype m_pos;
};
