// SPDX-License-Identifier: GPL-3.0-or-later
#include "targetprofile.h"

#include "namerules.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 KiB = 1024;

QList<TargetProfile> makeTable()
{
    QList<TargetProfile> table;

    // Mastodon, "tootctl emoji import" (mastodon/mastodon lib/mastodon/cli/emoji.rb): only
    // entries ending in ".png" or ".gif" are read. app/models/custom_emoji.rb: LIMIT =
    // 256.kilobytes, validated less_than. app/models/concerns/attachmentable.rb: past
    // MAX_MATRIX_LIMIT 33,177,600 pixels, and GIF_MATRIX_LIMIT for a GIF (3840x2160 in current
    // versions), the image processing raises, and the raise stops the whole import.
    TargetProfile mastodon;
    mastodon.name = "mastodon"_L1;
    mastodon.programName = "Mastodon"_L1;
    mastodon.types = { "png"_L1, "gif"_L1 };
    mastodon.maxBytes = 256 * KiB - 1;
    mastodon.maxPixels = 33177600;
    mastodon.typeLimits = { { "gif"_L1, {}, qint64(3840) * 2160 } };
    // Its picker and posts show the file itself: an animated PNG moves as a GIF does.
    mastodon.animatedTypes = { "gif"_L1, "png"_L1 };
    mastodon.nameRule = &mastodonNames();
    mastodon.exportable = true;
    table.append(mastodon);

    // Misskey (misskey-dev/misskey packages/backend/src/queue/processors/
    // ImportCustomEmojisProcessorService.ts): no type, size or count check; only the name.
    TargetProfile misskey;
    misskey.name = "misskey"_L1;
    misskey.programName = "Misskey"_L1;
    misskey.nameRule = &misskeyNames();
    misskey.exportable = true;
    table.append(misskey);

    // Pleroma (lib/pleroma/emoji/pack.ex, loader.ex): any file a pack lists is loaded.
    TargetProfile pleroma;
    pleroma.name = "pleroma"_L1;
    pleroma.programName = "Pleroma"_L1;
    pleroma.nameRule = &pleromaNames();
    pleroma.exportable = true;
    table.append(pleroma);

    // Mattermost (mattermost/mattermost server/channels/app/emoji.go): MaxEmojiFileSize =
    // 1 << 19, the bulk import reading at most that; MaxEmojiOriginalWidth and Height 1028,
    // past which an upload is refused; MaxEmojiGIFFrames 32. Shown at MaxEmojiWidth and
    // Height, 128.
    TargetProfile mattermost;
    mattermost.name = "mattermost"_L1;
    mattermost.programName = "Mattermost"_L1;
    // The same file's imports register Go's GIF, JPEG and PNG decoders and
    // golang.org/x/image/webp; the WebP one reads no animation, the PNG one only the first
    // frame of an animated PNG.
    mattermost.types = { "png"_L1, "gif"_L1, "jpg"_L1, "webp"_L1 };
    mattermost.animatedTypes = { "gif"_L1 };
    mattermost.maxBytes = 512 * KiB;
    mattermost.maxSize = { 1028, 1028 };
    mattermost.shownSize = { 128, 128 };
    mattermost.maxFrames = 32;
    mattermost.nameRule = &mattermostNames();
    mattermost.exportable = true;
    table.append(mattermost);

    // Slack through emojipacks (lambtron/emojipacks lib/slack.js and its README): at most 128
    // pixels across and down and 64 KiB, the checks of its own upload.
    TargetProfile slack;
    slack.name = "slack"_L1;
    slack.programName = "Slack"_L1;
    slack.maxBytes = 64 * KiB;
    slack.maxSize = { 128, 128 };
    slack.nameRule = &slackNames();
    slack.exportable = true;
    table.append(slack);

    // Matrix (image packs, MSC2545, the proposal 2545-emotes.md): the whole pack is one
    // state event, and an event is at most 65,536 bytes (the client-server API's size limits);
    // with an mxc:// address, a body and an info block of about 160 bytes an image, about 400
    // fit.
    TargetProfile matrix;
    matrix.name = "matrix"_L1;
    matrix.programName = "Matrix"_L1;
    matrix.maxPerPack = 400;
    matrix.nameRule = &matrixNames();
    matrix.exportable = true;
    table.append(matrix);

    // Discord's developer documentation (resources/emoji): PNG, JPEG, GIF or WebP of at most
    // 256 KiB; shown at 128x128; a name of 2 to 32 letters, digits and "_".
    TargetProfile discord;
    discord.name = "discord"_L1;
    discord.programName = "Discord"_L1;
    discord.types = { "png"_L1, "gif"_L1, "jpg"_L1, "webp"_L1 };
    discord.animatedTypes = { "gif"_L1 };
    discord.maxBytes = 256 * KiB;
    discord.shownSize = { 128, 128 };
    discord.nameRule = &discordNames();
    table.append(discord);

    // Telegram custom emoji (core.telegram.org/stickers and the Bot API's uploadStickerFile):
    // a static one is PNG or WebP of exactly 100x100 and at most 512 kilobytes; a set holds
    // at most 200. Each is given an emoji, not a name.
    TargetProfile telegram;
    telegram.name = "telegram"_L1;
    telegram.programName = "Telegram"_L1;
    telegram.types = { "webp"_L1, "png"_L1 };
    // Its animated emoji are Lottie (TGS) or WebM, none of them a picture of the pack's.
    telegram.maxBytes = 512 * KiB;
    telegram.maxSize = { 100, 100 };
    telegram.exactSize = true;
    telegram.square = true;
    telegram.maxPerPack = 200;
    table.append(telegram);

    // Signal stickers (Signal's support page on creating sticker packs): PNG, APNG or WebP,
    // 512x512 at most, each under 300 kB, at most 200 a pack.
    TargetProfile signal;
    signal.name = "signal"_L1;
    signal.programName = "Signal"_L1;
    signal.types = { "png"_L1, "webp"_L1 };
    // Animated stickers as animated PNG or WebP.
    signal.animatedTypes = { "png"_L1, "webp"_L1 };
    signal.maxBytes = 300 * KiB;
    signal.maxSize = { 512, 512 };
    signal.maxPerPack = 200;
    table.append(signal);

    // WhatsApp stickers (WhatsApp/stickers README): WebP of exactly 512x512, a still one at
    // most 100 KB, an animated one 500 KB, 30 a pack.
    TargetProfile whatsapp;
    whatsapp.name = "whatsapp"_L1;
    whatsapp.programName = "WhatsApp"_L1;
    whatsapp.types = { "webp"_L1 };
    whatsapp.animatedTypes = { "webp"_L1 };
    whatsapp.maxBytes = 100 * KiB;
    whatsapp.maxAnimatedBytes = 500 * KiB;
    whatsapp.maxSize = { 512, 512 };
    whatsapp.exactSize = true;
    whatsapp.square = true;
    whatsapp.maxPerPack = 30;
    table.append(whatsapp);

    return table;
}

const TypeLimit *typeLimit(const TargetProfile &target, QLatin1StringView type)
{
    const auto found = std::find_if(target.typeLimits.cbegin(), target.typeLimits.cend(),
        [&](const TypeLimit &limit) { return limit.type == type; });
    return found == target.typeLimits.cend() ? nullptr : &*found;
}

} // namespace

const QList<TargetProfile> &targetProfiles()
{
    static const QList<TargetProfile> table = makeTable();
    return table;
}

const TargetProfile *targetProfile(QLatin1StringView name)
{
    const QList<TargetProfile> &table = targetProfiles();
    const auto found = std::find_if(table.cbegin(), table.cend(),
        [&](const TargetProfile &target) { return target.name == name; });
    return found == table.cend() ? nullptr : &*found;
}

QSize maxSizeFor(const TargetProfile &target, QLatin1StringView type)
{
    const TypeLimit *limit = typeLimit(target, type);
    return limit ? limit->maxSize : target.maxSize;
}

qint64 maxPixelsFor(const TargetProfile &target, QLatin1StringView type)
{
    const TypeLimit *limit = typeLimit(target, type);
    return limit ? limit->maxPixels : target.maxPixels;
}

qint64 maxBytesFor(const TargetProfile &target, bool animated)
{
    return animated && target.maxAnimatedBytes > 0 ? target.maxAnimatedBytes : target.maxBytes;
}

bool playsAnimated(const TargetProfile &target, QLatin1StringView type)
{
    if (target.types.isEmpty() && target.animatedTypes.isEmpty())
        return true;
    return target.animatedTypes.contains(type);
}
