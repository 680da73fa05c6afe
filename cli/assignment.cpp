// SPDX-License-Identifier: GPL-3.0-or-later
#include "assignment.h"

#include "readsback.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr std::array<QLatin1StringView, EntryFieldCount> EntryFieldNames {
    QLatin1StringView("Path"),
    QLatin1StringView("Value"),
    QLatin1StringView("Smiles"),
    QLatin1StringView("PasteSmile"),
};

std::optional<HeaderField> headerFieldNamed(QStringView name)
{
    for (int f = 0; f < HeaderFieldCount; ++f) {
        if (name.compare(HeaderKeys[f], Qt::CaseInsensitive) == 0)
            return static_cast<HeaderField>(f);
    }
    return std::nullopt;
}

std::optional<EntryField> entryFieldNamed(QStringView name)
{
    for (int f = 0; f < EntryFieldCount; ++f) {
        if (name.compare(EntryFieldNames[f], Qt::CaseInsensitive) == 0)
            return static_cast<EntryField>(f);
    }
    return std::nullopt;
}

// What the writer writes must read back as given; a value that would not is refused, naming
// the field and why.
template<typename Field>
bool readsBackAsGiven(Field field, const Assignment &assignment, QString *error)
{
    const ReadBackFault fault = readBackFault(field, assignment.value);
    if (fault == ReadBackFault::None)
        return true;
    const QStringView target = QStringView(assignment.text).left(assignment.text.indexOf(u'='));
    *error = u"\"%1\" %2, so it would not read back as given"_s.arg(target, describe(fault));
    return false;
}

} // namespace

std::optional<Assignment> parseAssignment(const QString &text, QString *error)
{
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0) {
        *error = u"\"%1\": Field=Value or N.Field=Value expected"_s.arg(text);
        return std::nullopt;
    }
    Assignment assignment;
    assignment.text = text;
    assignment.value = text.sliced(equals + 1);
    if (assignment.value.contains(u'\r') || assignment.value.contains(u'\n')) {
        *error = u"\"%1\": a value cannot hold a line break"_s.arg(text.left(equals));
        return std::nullopt;
    }
    const QStringView target = QStringView(text).left(equals);
    const qsizetype dot = target.indexOf(u'.');
    if (dot < 0) {
        const auto field = headerFieldNamed(target);
        if (!field) {
            *error = u"\"%1\": unknown header field"_s.arg(target);
            return std::nullopt;
        }
        assignment.field = *field;
        if (!readsBackAsGiven(*field, assignment, error))
            return std::nullopt;
        return assignment;
    }

    bool isNumber = false;
    assignment.entry = target.left(dot).toInt(&isNumber);
    if (!isNumber || assignment.entry < 1) {
        *error = u"\"%1\": an entry number from 1 expected"_s.arg(target.left(dot));
        return std::nullopt;
    }
    const QStringView name = target.sliced(dot + 1);
    if (name.compare(u"Hidden", Qt::CaseInsensitive) == 0) {
        if (assignment.value != u"true" && assignment.value != u"false") {
            *error = u"\"%1\": Hidden is true or false"_s.arg(text);
            return std::nullopt;
        }
        assignment.field = Assignment::Hidden {};
    } else if (const auto field = entryFieldNamed(name)) {
        assignment.field = *field;
        if (!readsBackAsGiven(*field, assignment, error))
            return std::nullopt;
    } else {
        *error = u"\"%1\": unknown entry field"_s.arg(name);
        return std::nullopt;
    }
    return assignment;
}

QString applyAssignment(const Assignment &assignment, SmilePack &pack)
{
    if (const auto *field = std::get_if<HeaderField>(&assignment.field)) {
        pack.setHeader(*field, assignment.value);
        return {};
    }
    if (assignment.entry > pack.entriesInUse())
        return u"\"%1\": the pack has %2 entries"_s.arg(assignment.text).arg(pack.entriesInUse());
    const qsizetype index = assignment.entry - 1;
    if (const auto *field = std::get_if<EntryField>(&assignment.field))
        pack.setField(index, *field, assignment.value);
    else
        pack.setHidden(index, assignment.value == u"true");
    return {};
}
