#include "linesbox.h"

#include "editorcontext.h"
#include "messagebox.h"
#include "packerror.h"
#include "uitexts.h"

#include <QMainWindow>

using namespace Qt::StringLiterals;

void showLines(
    const EditorContext &context, const QString &leadIn, const QStringList &lines, bool failure)
{
    context.desktop.messageBox->show(context.window, leadIn + u"\n\n"_s + lines.join(u'\n'),
        failure ? MessageBox::Icon::None : MessageBox::Icon::Information);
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
