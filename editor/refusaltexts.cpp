// SPDX-License-Identifier: GPL-3.0-or-later
#include "refusaltexts.h"

#include "targetcheck.h"
#include "targetprofile.h"
#include "uitexts.h"

using namespace Qt::StringLiterals;

QString refusalWords(const UiTexts &texts, const TargetRefusal &refusal)
{
    using Kind = TargetRefusal::Kind;
    const TargetProfile &target = *refusal.target;
    const QString separator = texts.text(UiText::ThousandsSeparator);
    const auto number = [&](qint64 n) {
        return groupedNumber(n, separator.isEmpty() ? QChar() : separator.at(0));
    };
    const auto size = [](QSize s) {
        return u"%1x%2"_s.arg(s.width()).arg(s.height());
    };
    const auto said = [&](UiText text, const QString &found, const QString &limit) {
        return texts.text(text).arg(QString(target.programName), found, limit);
    };
    switch (refusal.kind) {
    case Kind::Type: {
        if (refusal.type.isEmpty() || target.types.isEmpty())
            return said(UiText::RefusalNoType, QString(), QString());
        QStringList types;
        for (const QLatin1StringView type : target.types)
            types.append(type);
        return said(UiText::RefusalType, refusal.type, types.join(u", "_s));
    }
    case Kind::Bytes:
        return said(UiText::RefusalBytes, number(refusal.found), number(refusal.limit));
    case Kind::Across:
        return said(UiText::RefusalAcross, number(refusal.found), number(refusal.limit));
    case Kind::Down:
        return said(UiText::RefusalDown, number(refusal.found), number(refusal.limit));
    case Kind::Pixels:
        return said(UiText::RefusalPixels, number(refusal.found), number(refusal.limit));
    case Kind::Size:
        return said(UiText::RefusalSize, size(refusal.size), size(target.maxSize));
    case Kind::Square:
        return said(UiText::RefusalSquare, size(refusal.size), QString());
    case Kind::Frames:
        return said(UiText::RefusalFrames, number(refusal.found), number(refusal.limit));
    case Kind::Still:
        return said(UiText::RefusalStill, refusal.type, QString());
    case Kind::Name:
        return said(UiText::RefusalName, refusal.name, refusal.given);
    case Kind::PerPack:
        return said(UiText::RefusalPerPack, number(refusal.found), number(refusal.limit));
    }
    return {};
}

QString refusalLine(const UiTexts &texts, const TargetRefusal &refusal)
{
    return texts.text(UiText::RefusalEntry)
        .arg(QString::number(refusal.entry + 1), refusalWords(texts, refusal));
}

QStringList refusalLines(const UiTexts &texts, const QList<TargetRefusal> &refusals)
{
    QStringList lines;
    lines.reserve(refusals.size());
    for (const TargetRefusal &refusal : refusals)
        lines.append(refusalLine(texts, refusal));
    return lines;
}
