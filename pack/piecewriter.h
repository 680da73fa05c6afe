// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filebytes.h"
#include "textcodec.h"

#include <QByteArray>
#include <QByteArrayView>

// Writes pieces handed to it in order: small ones gathered into a buffer, large ones (the
// unchanged runs of a pack read from a file) written from where they lie, not copied first.
// Checks as it goes what the whole reads back as.
class PieceWriter
{
public:
    explicit PieceWriter(SafeFileWriter &file);

    void put(QByteArrayView piece);
    // Writes what is gathered; the first failure, if any.
    PackError finish();
    // What the pieces written read as, together; known after finish().
    PackEncoding encoding() const { return m_detected.encoding(); }

private:
    void write(QByteArrayView bytes);

    SafeFileWriter &m_file;
    PackEncodingDetector m_detected;
    QByteArray m_buffer;
    qint64 m_written = 0;
    PackError m_error;
};
