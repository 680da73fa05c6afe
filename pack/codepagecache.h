// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QStringView>

// Windows-1251 as ICU converts it, asked once per character and kept. The code page maps each
// character on its own, so a text's bytes are its characters' bytes in turn: the same bytes as
// one ICU call gives, without ICU's cost per character, which is more than writing the file.
// ASCII is the same byte in both directions and is copied eight or sixteen at a time; so are
// the Cyrillic letters the code page holds in order, once ICU has confirmed their bytes.

// Writes the bytes of text to out (room for text.size() bytes). Returns false, out partly
// written, for a text that must go to ICU whole: a surrogate (a pair is one character to ICU),
// or a character ICU gives other than one byte. fits goes false for a character the code page
// lacks (ICU's substitute byte is written, as ICU writes it).
bool encodeCp1251Cached(QStringView text, char *out, bool &fits);

// Writes the characters of bytes to out (room for bytes.size() characters). Returns false
// when ICU gives some byte other than one character.
bool decodeCp1251Cached(QByteArrayView bytes, char16_t *out);
