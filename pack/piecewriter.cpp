// SPDX-License-Identifier: GPL-3.0-or-later
#include "piecewriter.h"

namespace {

// Gathered pieces are written at this size; a piece of a quarter of it or more on its own.
constexpr qsizetype GatherSize = 256 * 1024;
constexpr qsizetype OwnWriteSize = GatherSize / 4;

} // namespace

PieceWriter::PieceWriter(SafeFileWriter &file)
    : m_file(file)
{
    m_buffer.reserve(GatherSize);
}

void PieceWriter::put(QByteArrayView piece)
{
    if (piece.size() >= OwnWriteSize) {
        write(m_buffer);
        m_buffer.clear();
        write(piece);
        return;
    }
    if (m_buffer.size() + piece.size() > GatherSize) {
        write(m_buffer);
        m_buffer.clear();
    }
    m_buffer.append(piece);
}

PackError PieceWriter::finish()
{
    write(m_buffer);
    m_buffer.clear();
    return m_error;
}

void PieceWriter::write(QByteArrayView bytes)
{
    if (m_error || bytes.isEmpty())
        return;
    m_detected.append(bytes);
    m_error = m_file.write(bytes);
    m_file.startWriteback(m_written, bytes.size());
    m_written += bytes.size();
}
