// SPDX-License-Identifier: GPL-3.0-or-later
#include "targetcheck.h"

#include "emojinames.h"
#include "pictureframes.h"
#include "picturelookup.h"
#include "picturesize.h"
#include "picturetype.h"
#include "smilepack.h"
#include "targetprofile.h"
#include "themeexport.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A JPEG or BMP is converted to PNG by the export where the target takes PNG: its type is
// no refusal, and its bytes are known only once converted, which the export says.
bool convertedOnExport(QLatin1StringView type, const TargetProfile &target)
{
    return (type == "jpg"_L1 || type == "bmp"_L1) && target.types.contains("png"_L1);
}

// The first code's word that would be the entry's name but for the server keeping it.
QString keptName(const QStringList &codes, const NameRule &rule)
{
    if (!rule.reserved)
        return {};
    NameRule open = rule;
    open.reserved = nullptr;
    for (const QString &code : codes) {
        QString word = wordOfCode(code);
        if (rule.lowerCase)
            word = word.toLower();
        if (word.isEmpty() || !fitsRule(open, word))
            continue;
        return rule.reserved(word.toLower()) ? word : QString();
    }
    return {};
}

// How one target's export goes on over the entries: the names it has given, the emoji it has.
struct TargetWalk
{
    const TargetProfile *target = nullptr;
    std::optional<EmojiNamer> namer;
    qint64 taken = 0;
    qsizetype firstPast = -1; // the first entry past the pack's cap
};

// The export writes a picture of too many frames or of another size than the one taken (to
// be fitted); these it leaves out.
bool leftOutByExport(const TargetRefusal &refusal)
{
    using Kind = TargetRefusal::Kind;
    return refusal.kind == Kind::Type || refusal.kind == Kind::Bytes || refusal.kind == Kind::Across
        || refusal.kind == Kind::Down || refusal.kind == Kind::Pixels;
}

} // namespace

PictureFacts readPictureFacts(const QString &fileName)
{
    PictureFacts facts;
    facts.type = pictureType(fileName);
    facts.bytes = QFileInfo(fileName).size();
    if (facts.type.isEmpty())
        return facts;
    facts.size = pictureSize(fileName);
    facts.frames = pictureFrames(fileName);
    return facts;
}

const PictureFacts &PictureFactsCache::facts(const QString &fileName)
{
    auto found = m_facts.find(fileName);
    if (found == m_facts.end())
        found = m_facts.insert(fileName, readPictureFacts(fileName));
    return *found;
}

QString PictureFactsCache::pictureFile(
    const QString &packDir, const QString &path, FolderListings &listings)
{
    if (packDir != m_packDir) {
        m_files.clear();
        m_packDir = packDir;
    }
    auto known = m_files.constFind(path);
    if (known == m_files.cend()) {
        const PictureLookup found = lookUpPicture(packDir, path, &listings);
        known = m_files.insert(path, found.found ? found.fileName : QString());
    }
    return *known;
}

QList<TargetRefusal> pictureRefusals(const PictureFacts &facts, const TargetProfile &target)
{
    using Kind = TargetRefusal::Kind;
    QList<TargetRefusal> refusals;
    const auto refuse = [&](Kind kind, qint64 found, qint64 limit) {
        TargetRefusal refusal;
        refusal.target = &target;
        refusal.kind = kind;
        refusal.found = found;
        refusal.limit = limit;
        refusal.size = facts.size;
        refusal.type = facts.type;
        refusals.append(refusal);
    };
    const bool converted = convertedOnExport(facts.type, target);
    if (facts.type.isEmpty()
        || (!target.types.isEmpty() && !target.types.contains(facts.type) && !converted)) {
        refuse(Kind::Type, 0, 0);
        return refusals;
    }
    const qint64 maxBytes = maxBytesFor(target, facts.frames > 1);
    if (!converted && maxBytes > 0 && facts.bytes > maxBytes)
        refuse(Kind::Bytes, facts.bytes, maxBytes);
    const QSize maxSize = maxSizeFor(target, facts.type);
    if (facts.size.isValid() && maxSize.isValid()) {
        if (target.exactSize) {
            if (facts.size != maxSize)
                refuse(Kind::Size, 0, 0);
        } else {
            if (facts.size.width() > maxSize.width())
                refuse(Kind::Across, facts.size.width(), maxSize.width());
            if (facts.size.height() > maxSize.height())
                refuse(Kind::Down, facts.size.height(), maxSize.height());
        }
    }
    const qint64 maxPixels = maxPixelsFor(target, facts.type);
    const qint64 pixels
        = facts.size.isValid() ? qint64(facts.size.width()) * facts.size.height() : 0;
    if (maxPixels > 0 && pixels > maxPixels)
        refuse(Kind::Pixels, pixels, maxPixels);
    if (target.square && !target.exactSize && facts.size.isValid()
        && facts.size.width() != facts.size.height())
        refuse(Kind::Square, 0, 0);
    // Where the server decodes the first frame alone, the frames past its cap are not its
    // concern; that the animation is lost is.
    if (facts.frames > 1 && !playsAnimated(target, facts.type))
        refuse(Kind::Still, facts.frames, 0);
    else if (target.maxFrames > 0 && facts.frames > target.maxFrames)
        refuse(Kind::Frames, facts.frames, target.maxFrames);
    return refusals;
}

QList<TargetRefusal> checkForTargets(
    const SmilePack &pack, const QList<const TargetProfile *> &targets, PictureFactsCache &cache)
{
    std::vector<TargetWalk> walks(targets.size());
    for (qsizetype t = 0; t < targets.size(); ++t) {
        walks[t].target = targets.at(t);
        // Only a server that keeps names for itself can refuse the one an entry would get;
        // the others' names are the export's business.
        const NameRule *rule = targets.at(t)->nameRule;
        if (rule && rule->reserved)
            walks[t].namer.emplace(*rule);
    }
    QList<TargetRefusal> refusals;
    FolderListings listings;
    const qsizetype count = pack.entriesInUse();
    for (qsizetype i = 0; i < count; ++i) {
        const SmileItem &item = pack.Items.at(i);
        if (item.Path.trimmed().isEmpty())
            continue;
        const QString fileName = cache.pictureFile(pack.PackDir, item.Path, listings);
        if (fileName.isEmpty())
            continue;
        const PictureFacts &facts = cache.facts(fileName);
        QSet<QString> unusable;
        const QStringList codes = exportCodes(item, unusable);
        QString baseName; // of the picture, made once an export's namer needs it
        for (TargetWalk &walk : walks) {
            QList<TargetRefusal> own = pictureRefusals(facts, *walk.target);
            // As the export goes: an entry without a code, or whose picture it leaves out, is
            // given no name; one the server refuses takes no place in its pack.
            const bool exported = !codes.isEmpty() && facts.size.isValid();
            if (exported && own.isEmpty()) {
                ++walk.taken;
                if (walk.target->maxPerPack > 0 && walk.taken == walk.target->maxPerPack + 1)
                    walk.firstPast = i;
            }
            if (exported && walk.namer && !std::any_of(own.cbegin(), own.cend(), leftOutByExport)) {
                const QString kept = keptName(codes, *walk.target->nameRule);
                if (baseName.isNull())
                    baseName = QFileInfo(fileName).completeBaseName();
                const QString given = walk.namer->nameFor(codes, baseName);
                if (!kept.isEmpty()) {
                    TargetRefusal refusal;
                    refusal.target = walk.target;
                    refusal.kind = TargetRefusal::Kind::Name;
                    refusal.name = kept;
                    refusal.given = given;
                    own.append(refusal);
                }
            }
            for (TargetRefusal &refusal : own) {
                refusal.entry = i;
                refusals.append(refusal);
            }
        }
    }
    // The cap is said once, at the first entry past it, with the count it is past by.
    QList<TargetRefusal> capped;
    for (const TargetWalk &walk : walks) {
        if (walk.firstPast < 0)
            continue;
        TargetRefusal refusal;
        refusal.target = walk.target;
        refusal.entry = walk.firstPast;
        refusal.kind = TargetRefusal::Kind::PerPack;
        refusal.found = walk.taken;
        refusal.limit = walk.target->maxPerPack;
        capped.append(refusal);
    }
    if (capped.isEmpty())
        return refusals;
    // Merged into entry order, after that entry's own lines.
    QList<TargetRefusal> merged;
    merged.reserve(refusals.size() + capped.size());
    qsizetype c = 0;
    std::sort(capped.begin(), capped.end(),
        [](const TargetRefusal &a, const TargetRefusal &b) { return a.entry < b.entry; });
    for (const TargetRefusal &refusal : std::as_const(refusals)) {
        while (c < capped.size() && capped.at(c).entry < refusal.entry)
            merged.append(capped.at(c++));
        merged.append(refusal);
    }
    while (c < capped.size())
        merged.append(capped.at(c++));
    return merged;
}

QString groupedNumber(qint64 number, QChar separator)
{
    QString digits = QString::number(qAbs(number));
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, separator);
    return number < 0 ? u'-' + digits : digits;
}

QString refusalText(const TargetRefusal &refusal)
{
    using Kind = TargetRefusal::Kind;
    const TargetProfile &target = *refusal.target;
    const QString name = target.name;
    const QString found = groupedNumber(refusal.found);
    const QString limit = groupedNumber(refusal.limit);
    const QString size = u"%1x%2"_s.arg(refusal.size.width()).arg(refusal.size.height());
    switch (refusal.kind) {
    case Kind::Type: {
        QStringList types;
        for (const QLatin1StringView type : target.types)
            types.append(type);
        if (types.isEmpty())
            types.append(u"pictures"_s);
        const QString what
            = refusal.type.isEmpty() ? u"not a picture"_s : u"a %1 picture"_s.arg(refusal.type);
        return u"%1, %2 takes %3 only"_s.arg(what, name, types.join(u", "_s));
    }
    case Kind::Bytes:
        return u"%1 bytes, %2 takes %3 at most"_s.arg(found, name, limit);
    case Kind::Across:
        return u"%1 pixels across, %2 takes %3 at most"_s.arg(found, name, limit);
    case Kind::Down:
        return u"%1 pixels down, %2 takes %3 at most"_s.arg(found, name, limit);
    case Kind::Pixels:
        return u"%1 pixels, %2 takes %3 at most"_s.arg(found, name, limit);
    case Kind::Size:
        return u"%1 pixels, %2 takes %3x%4 only"_s.arg(size, name)
            .arg(target.maxSize.width())
            .arg(target.maxSize.height());
    case Kind::Square:
        return u"%1 pixels, %2 takes square pictures only"_s.arg(size, name);
    case Kind::Frames:
        return u"%1 frames, %2 takes %3 at most"_s.arg(found, name, limit);
    case Kind::Still:
        return u"an animated %1 picture, %2 shows only its first frame"_s.arg(
            QString(refusal.type), name);
    case Kind::Name:
        return u"%1 is a name %2 keeps for its own emoji; exported as %3"_s.arg(
            refusal.name, name, refusal.given);
    case Kind::PerPack:
        return u"%1 emoji, %2 takes %3 a pack at most: this one and those after it are past that"_s
            .arg(found, name, limit);
    }
    return {};
}
