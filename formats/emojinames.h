// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

// How one chat server names its emoji: the characters it takes, how long a name may be and
// what it does with letter case. A code like ":-)" is never a name.
struct NameRule
{
    bool (*takes)(QChar c) = nullptr; // a character the server takes in a name
    int minLength = 1;
    int maxBytes = 0; // UTF-8; 0: none of its own
    bool lowerCase = false; // the server stores names in lower case
    bool caseBlind = false; // names that differ in letter case only are one name to it
    // The server's own names, never given; asked in lower case.
    bool (*reserved)(const QString &name) = nullptr;
};

// True when the server takes name as it is (after its own folding of letter case).
bool fitsRule(const NameRule &rule, QStringView name);

// text made to fit the rule: Cyrillic transliterated, other characters "_", folded where the
// server folds, cut to its length; empty when nothing of it fits.
QString madeToFit(const NameRule &rule, QStringView text);

// Gives each emoji of one export its name: the first code ":word:" whose word fits, else the
// picture's file name made to fit, made unique with "_2", "_3".
class EmojiNamer
{
public:
    explicit EmojiNamer(const NameRule &rule);
    QString nameFor(const QStringList &codes, const QString &fileBaseName);

private:
    QString key(const QString &name) const;
    bool isTaken(const QString &name) const;
    QString unique(const QString &wanted);

    const NameRule &m_rule;
    QSet<QString> m_taken;
    QHash<QString, int> m_next; // the next number to try, by the wanted name's key
};

// The emoji's name as a code of the pack.
inline QString codeOfName(const QString &name)
{
    return u':' + name + u':';
}

// The word of a code ":word:", or empty.
QString wordOfCode(const QString &code);
