// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One caption the language file can replace: the control's objectName, where its text is
// looked up, and the text it has without a language file.
struct CaptionRow
{
    QLatin1StringView control;
    QLatin1StringView section;
    QLatin1StringView key;
    QString builtIn;
};

inline constexpr int CaptionCount = 21;

// The CaptionCount captions, in the order of the lookups.
const QList<CaptionRow> &captionTable();

// No value when there is no file at langFile (a folder, a hidden file, anything but a
// regular file, or one over IniProfile::MaxFileSize counts as none);
// otherwise one caption per row of the table, in its order, empty where the file has none.
std::optional<QStringList> readLangCaptions(const QString &langFile);

// The interface is Russian when the File menu kept its built-in caption: letter case counts here,
// unlike every other comparison of the program.
bool isRussianInterface(const QString &fileMenuCaption);
