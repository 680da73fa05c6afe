// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowsize.h"

using namespace Qt::StringLiterals;

namespace {

std::optional<int> numberIn(QStringView text, int limit)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 1 || value > limit)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<WindowSize> parseNumberPair(QStringView text, int limit)
{
    text = text.trimmed();
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        text = text.sliced(1, text.size() - 2);
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    const std::optional<int> first = numberIn(text.first(comma), limit);
    const std::optional<int> second = numberIn(text.sliced(comma + 1), limit);
    if (!first || !second)
        return std::nullopt;
    return WindowSize { *first, *second };
}

namespace {

constexpr QLatin1StringView Key = "WindowSize"_L1;

} // namespace

bool isWindowSizeLine(QStringView line)
{
    line = line.trimmed();
    return line.startsWith(Key, Qt::CaseInsensitive)
        && (line.size() == Key.size()
            || !(line[Key.size()].isLetterOrNumber() || line[Key.size()] == u'_'));
}

std::optional<WindowSize> parseWindowSizeLine(QStringView line)
{
    if (!isWindowSizeLine(line))
        return std::nullopt;
    const QStringView rest = line.trimmed().sliced(Key.size()).trimmed();
    if (!rest.startsWith(u'='))
        return std::nullopt;
    return parseNumberPair(rest.sliced(1), MaxWindowCells);
}

std::optional<WindowSize> findWindowSize(const PackSource *source)
{
    if (!source)
        return std::nullopt;
    std::optional<WindowSize> found;
    for (int line = 0; line < source->lines.size(); ++line) {
        if (const std::optional<WindowSize> size = parseWindowSizeLine(source->lineText(line)))
            found = size;
    }
    return found;
}
