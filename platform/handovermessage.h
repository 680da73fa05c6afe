// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// What one start says to the running editor: one file name, and once it has the answer, its word
// that it still waits for the file to open.
namespace HandOverMessage {

// A longer name is no file this system can open.
inline constexpr qsizetype MaxFileNameBytes = 4096;
// The longest message a connection may send, its line end included.
inline constexpr qsizetype MaxBytes = MaxFileNameBytes + 1;

// The running editor's answer once it has taken the message.
inline constexpr char Answer[] = "ok\n";
// The later start's word, sent on the answer in time. A start that gave up never sends it, so
// an editor that was slow or stopped never opens a file after its start said nothing opened.
inline constexpr char Confirm[] = "go\n";

// An empty name or a full path, as one UTF-8 line; nullopt for a name that cannot be sent.
std::optional<QByteArray> encode(const QString &fileName);
// The name a complete message carries; nullopt for anything that is not exactly one line of
// valid UTF-8 holding an empty name or a full path without NUL.
std::optional<QString> decode(const QByteArray &message);

} // namespace HandOverMessage
