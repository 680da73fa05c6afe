// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// The emojipacks YAML files (lambtron/emojipacks): a title and a list of emoji, each a name, a
// src and optional aliases. Only that form is read, strictly: block mappings and lists of
// plain, single- or double-quoted scalars, a flow list for aliases, comments. Anchors, tags,
// block scalars, other nesting are refused; the depth is fixed by the form.
struct EmojipacksEmoji
{
    QString name;
    QString src;
    QStringList aliases;
};

struct EmojipacksPack
{
    QString title;
    QList<EmojipacksEmoji> emojis;
    QStringList otherKeys; // keys of the file or of an emoji that the form does not know
};

// False with "line N: why" in error.
bool readEmojipacksYaml(QByteArrayView bytes, EmojipacksPack &pack, QString &error);
QByteArray writeEmojipacksYaml(const EmojipacksPack &pack);
