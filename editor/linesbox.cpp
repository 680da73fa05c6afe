// SPDX-License-Identifier: GPL-3.0-or-later
#include "linesbox.h"

#include "editorcontext.h"
#include "messagebox.h"
#include "packerror.h"
#include "themewarning.h"
#include "uitexts.h"

#include <QMainWindow>

using namespace Qt::StringLiterals;

namespace {

// Anyone may plant any number of them: the box names the first few.
constexpr int ShownFolders = 12;

QStringList leftAloneLines(const UiTexts &texts, const QStringList &leftAlone)
{
    // The tool's line is "FOLDER: left alone: why"; a folder whose own path holds that
    // separator is named up to it.
    static const QString separator = u": left alone: "_s;
    const QString pattern = texts.text(UiText::LeftAloneFolder);
    const qsizetype shown = qMin(leftAlone.size(), qsizetype(ShownFolders));
    QStringList lines;
    for (const QString &line : leftAlone.first(shown)) {
        const qsizetype at = line.indexOf(separator);
        const QString folder = at < 0 ? line : line.first(at);
        const QString why = at < 0 ? QString() : line.sliced(at + separator.size());
        lines.append(fillPattern(pattern, { folder, why }));
    }
    if (leftAlone.size() > shown)
        lines.append(fillPattern(
            texts.text(UiText::WarningMore), { QString::number(leftAlone.size() - shown) }));
    return lines;
}

} // namespace

void showLines(const EditorContext &context, const QString &leadIn, const QStringList &lines,
    bool failure, const QStringList &leftAlone)
{
    context.desktop.messageBox->show(context.window,
        leadIn + u"\n\n"_s + lines.join(u'\n') + leftAloneSection(context.texts, leftAlone),
        failure ? MessageBox::Icon::None : MessageBox::Icon::Information);
}

QString leftAloneSection(const UiTexts &texts, const QStringList &leftAlone)
{
    if (leftAlone.isEmpty())
        return {};
    return u"\n\n"_s + texts.text(UiText::LeftAlone) + u'\n'
        + leftAloneLines(texts, leftAlone).join(u'\n');
}

void showLeftAlone(const EditorContext &context, const QStringList &leftAlone)
{
    if (!leftAlone.isEmpty())
        showLines(context, context.texts.text(UiText::LeftAlone),
            leftAloneLines(context.texts, leftAlone), false);
}

QStringList failureLines(const UiTexts &texts, const PackError &error)
{
    UiText reason = UiText::ReasonOther;
    switch (error.number) {
    case ErrorNumber::OutOfMemory:
        reason = UiText::ReasonTooLarge;
        break;
    case ErrorNumber::FileNotFound:
        reason = UiText::ReasonFileNotFound;
        break;
    case ErrorNumber::DiskFull:
        reason = UiText::ReasonDiskFull;
        break;
    case ErrorNumber::PermissionDenied:
        reason = UiText::ReasonPermission;
        break;
    case ErrorNumber::FileAccess:
        reason = UiText::ReasonFileAccess;
        break;
    case ErrorNumber::PathNotFound:
        reason = UiText::ReasonFolderNotFound;
        break;
    default:
        break;
    }
    return failureLines(texts, error, reason);
}

QStringList failureLines(const UiTexts &texts, const PackError &error, UiText reason)
{
    // Replaced by hand: a text without "%1" is whole as it is, and the tool's words may hold
    // a "%" of their own.
    QString line = texts.text(reason);
    const qsizetype at = line.indexOf(u"%1"_s);
    if (at >= 0)
        line.replace(at, 2, error.description);
    return { line };
}
