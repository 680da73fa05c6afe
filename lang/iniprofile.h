// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// An INI file parsed once, with the lookup rules of the Windows profile functions: names match
// in any letter case, blanks around keys and values are dropped, a value wholly in a pair of
// quotes loses them, ";" starts a comment line, and values are cut to 254 characters.
class IniProfile
{
public:
    static constexpr qsizetype MaxValueLength = 254;
    // Far more than 21 captions need; a larger file is not read at all.
    static constexpr qint64 MaxFileSize = 1024 * 1024;

    // A missing or unreadable file, a folder, a FIFO or a device, or a file larger than
    // MaxFileSize gives a profile without sections.
    static IniProfile fromFile(const QString &path);
    static IniProfile fromText(QStringView text);

    // The first section of that name decides; in it, the first key of that name.
    std::optional<QString> value(QStringView section, QStringView key) const;

private:
    struct Entry
    {
        QString key;
        QString value;
    };
    struct Section
    {
        QString name;
        QList<Entry> entries;
    };

    QList<Section> m_sections;
};
