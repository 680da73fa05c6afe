// SPDX-License-Identifier: GPL-3.0-or-later
#include "namerules.h"

#include <QByteArray>
#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool isLowerLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// Mastodon's app/models/custom_emoji.rb: SHORTCODE_RE_FRAGMENT '[a-zA-Z0-9_]{2,}', at most
// MAX_SHORTCODE_SIZE 128; shortcodes are looked up ignoring letter case. Misskey's
// ImportCustomEmojisProcessorService.ts: /^[a-zA-Z0-9_]+$/, 128 characters (its column).
// Discord's emoji names: 2 to 32 letters, digits and "_".
bool takesWordCharacter(QChar c)
{
    return isAsciiLetterOrDigit(c) || c == u'_';
}

// Pleroma takes any name; the servers that fetch a shared pack refuse those outside
// [A-Za-z0-9_-], so only those are given.
bool takesPleromaCharacter(QChar c)
{
    return isAsciiLetterOrDigit(c) || c == u'_' || c == u'-';
}

// Mattermost's public/model/emoji.go: IsValidEmojiName, ^[a-zA-Z0-9\-\+_]+$ and at most 64
// characters; names are stored in lower case, and those of its own emoji are refused.
bool takesMattermostCharacter(QChar c)
{
    return isAsciiLetterOrDigit(c) || c == u'_' || c == u'-' || c == u'+';
}

// Slack's emoji names: lower-case letters, digits, "_" and "-". MSC2545 allows any shortcode
// of at most 100 bytes without ":", "/" or a space; FluffyChat's import_archive_dialog.dart
// proposes the file name before its first ".", lower-cased, with "[^-\w]" made "_": names of
// that form survive both.
bool takesLowerWordCharacter(QChar c)
{
    return isLowerLetterOrDigit(c) || c == u'_' || c == u'-';
}

// The names of Mattermost's own emoji (see the file for its source): names, and "*SUFFIX"
// for every name that ends so.
struct SystemNames
{
    QSet<QString> names;
    QStringList suffixes;
};

const SystemNames &systemNames()
{
    static const SystemNames system = [] {
        static const char text[] =
#include "mattermostsystememoji.inc"
            ;
        SystemNames read;
        for (const QByteArray &line : QByteArray(text).split('\n')) {
            if (line.trimmed().startsWith('#'))
                continue;
            for (const QByteArray &word : line.simplified().split(' ')) {
                if (word.startsWith('*'))
                    read.suffixes.append(QString::fromUtf8(word.mid(1)));
                else if (!word.isEmpty())
                    read.names.insert(QString::fromUtf8(word));
            }
        }
        return read;
    }();
    return system;
}

bool isMattermostSystemName(const QString &name)
{
    const SystemNames &system = systemNames();
    return system.names.contains(name)
        || std::any_of(system.suffixes.cbegin(), system.suffixes.cend(),
            [&](const QString &suffix) { return name.endsWith(suffix); });
}

} // namespace

const NameRule &mastodonNames()
{
    static const NameRule rule { takesWordCharacter, 2, 128, false, true, nullptr };
    return rule;
}

const NameRule &misskeyNames()
{
    static const NameRule rule { takesWordCharacter, 1, 128, false, false, nullptr };
    return rule;
}

const NameRule &pleromaNames()
{
    static const NameRule rule { takesPleromaCharacter, 1, 0, false, false, nullptr };
    return rule;
}

const NameRule &mattermostNames()
{
    static const NameRule rule { takesMattermostCharacter, 1, 64, true, true,
        isMattermostSystemName };
    return rule;
}

const NameRule &slackNames()
{
    static const NameRule rule { takesLowerWordCharacter, 1, 100, true, true, nullptr };
    return rule;
}

const NameRule &matrixNames()
{
    static const NameRule rule { takesLowerWordCharacter, 1, 100, true, true, nullptr };
    return rule;
}

const NameRule &discordNames()
{
    static const NameRule rule { takesWordCharacter, 2, 32, false, true, nullptr };
    return rule;
}
