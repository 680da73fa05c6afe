// SPDX-License-Identifier: GPL-3.0-or-later
#include "themecommands.h"

#include "formatregistry.h"
#include "linesbox.h"

#include "exportdetailsdialog.h"
#include "filecommands.h"
#include "messagebox.h"
#include "picturefitting.h"
#include "pngconversion.h"
#include "refusaltexts.h"
#include "smilepack.h"
#include "targetcheck.h"
#include "themeexport.h"
#include "themeformat.h"
#include "themeimport.h"
#include "uitexts.h"

#include <QFileInfo>
#include <QMainWindow>

using namespace Qt::StringLiterals;

namespace {

// What the chosen file name ends in for the format: its folder's suffix, then its package's.
QString packageSuffix(const ThemeFormat &format)
{
    return QString(format.folderSuffix()) + u'.' + QString(format.archiveExtension());
}

// The theme folder for a chosen package name: the name without the package's extension, with
// the folder suffix the program needs. A name typed without the extension is the folder's.
QString themeFolderFor(const QString &fileName, const ThemeFormat &format)
{
    QString folder = fileName;
    const QString extension = u'.' + QString(format.archiveExtension());
    const qsizetype nameStart = folder.lastIndexOf(u'/') + 1;
    if (folder.endsWith(extension, Qt::CaseInsensitive)
        && folder.size() - extension.size() > nameStart)
        folder.chop(extension.size());
    const QString suffix = format.folderSuffix();
    if (!suffix.isEmpty() && !folder.endsWith(suffix, Qt::CaseInsensitive))
        folder += suffix;
    return folder;
}

// The pack's name, as a file name: what the file system or the package would refuse is left
// out.
QString suggestedName(const SmilePack &pack)
{
    QString name = pack.Name.trimmed();
    if (name.isEmpty())
        name = QFileInfo(pack.PackTitle).completeBaseName();
    QString safe;
    for (const QChar ch : std::as_const(name)) {
        if (ch.category() != QChar::Other_Control && !u"/\\:*?\"<>|"_s.contains(ch))
            safe += ch;
    }
    safe = safe.trimmed();
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    return safe.isEmpty() ? u"theme"_s : safe.left(100);
}

QString importPatterns()
{
    QStringList patterns;
    for (const ThemeFormat *format : themeFormats()) {
        for (const QString &pattern : format->indexPattern().split(u' ', Qt::SkipEmptyParts)) {
            if (!patterns.contains(pattern))
                patterns.append(pattern);
        }
    }
    for (const ThemeFormat *format : themeFormats()) {
        const QString package = u"*."_s + QString(format->archiveExtension());
        if (!patterns.contains(package))
            patterns.append(package);
    }
    // Pidgin themes travel under this name as well; the importer reads the gzip, not the name.
    patterns.append(u"*.tgz"_s);
    return patterns.join(u' ');
}

// A server's filter, named as its admins know it: the server and its package; to import, its
// index files too.
QString serverFilter(const UiTexts &texts, const ThemeFormat &format, bool withIndex)
{
    QString patterns = u"*."_s + format.archiveExtension();
    if (withIndex && !format.indexPattern().isEmpty())
        patterns += u' ' + format.indexPattern();
    return texts.text(UiText::ServerFilter)
        .arg(QString(format.programName()), QString(format.archiveExtension()), patterns);
}

// The kinds of loss and their texts stand in the same order.
static_assert(
    int(UiText::WarningNotFitted) - int(UiText::WarningNoPicture) + 1 == ThemeWarning::KindCount);

QStringList warningLines(const UiTexts &texts, const QList<ThemeWarning> &warnings)
{
    QStringList lines;
    for (const ThemeWarning &warning : warnings) {
        const auto text = UiText(int(UiText::WarningNoPicture) + int(warning.kind));
        lines.append(warningLine(warning, texts.text(text), texts.text(UiText::WarningMore)));
    }
    return lines;
}

} // namespace

ThemeCommands::ThemeCommands(const EditorContext &context, FileCommands &files)
    : m_context(context)
    , m_files(files)
    , m_serverChoice(std::make_unique<ServerExportChoice>())
{ }

ThemeCommands::~ThemeCommands() = default;

void ThemeCommands::exportTheme()
{
    const UiTexts &texts = m_context.texts;
    const QList<const ThemeFormat *> &formats = themeFormats();
    QStringList filters;
    for (const ThemeFormat *format : formats) {
        // A server's pack is named as its admins know it: the server and its package.
        if (format->nameRule())
            filters.append(serverFilter(texts, *format, false));
        else
            filters.append(texts.text(UiText::ThemeFilter)
                               .arg(format->programName(), u'*' + packageSuffix(*format)));
    }
    // Named after the pack, in the first format offered; the pack's folder to start with.
    FileDialog *dialog = m_context.desktop.fileDialog;
    dialog->setNextLook({ texts.text(UiText::ExportTitle),
        suggestedName(m_context.pack) + packageSuffix(*formats.constFirst()) });
    const std::optional<FileDialog::Choice> choice
        = dialog->showSave(m_context.window, filters, m_context.pack.PackDir);
    if (!choice)
        return;
    const ThemeFormat &format = *formats.at(qBound(0, choice->filter, int(formats.size()) - 1));
    ExportOptions options;
    options.archive = true;
    // Where the server has a set for them, hidden entries stay hidden there.
    options.unlisted = true;
    if (format.nameRule()) {
        const std::optional<ServerExportChoice> choice
            = ExportDetailsDialog::ask(format, *m_serverChoice, texts, m_context.window);
        if (!choice)
            return;
        *m_serverChoice = *choice;
        options.details = m_serverChoice->details;
        if (m_serverChoice->fit)
            options.fit = fitPictureFile;
    }
    if (!confirmRefusals(format, bool(options.fit)))
        return;
    options.toPng = [](const QString &picture) {
        return pngOf(picture);
    };
    options.confirmNames = [&](const QList<ThemeWarning> &renamed) {
        return askToGoOn(texts.text(UiText::ExportNames).arg(format.programName()),
            warningLines(texts, renamed));
    };
    // The pack as the window holds it, unsaved edits and all.
    const ExportResult result
        = exportPack(m_context.pack, format, themeFolderFor(choice->fileName, format), options);
    if (result.cancelled)
        return;
    if (result.error) {
        showLines(m_context, texts.text(UiText::ExportFailed).arg(result.error.number),
            failureLines(m_context.texts, result.error), true, result.leftAlone);
        return;
    }
    // The names were shown before the writing; the rest of what was lost is shown now.
    QList<ThemeWarning> lost;
    for (const ThemeWarning &warning : result.warnings) {
        if (warning.kind != ThemeWarning::Kind::Renamed)
            lost.append(warning);
    }
    if (!lost.isEmpty())
        showLines(m_context, texts.text(UiText::ExportLost).arg(format.programName()),
            warningLines(texts, lost), false, result.leftAlone);
    else
        showLeftAlone(m_context, result.leftAlone);
}

bool ThemeCommands::confirmRefusals(const ThemeFormat &format, bool fitting)
{
    const TargetProfile *target = format.targetProfile();
    if (!target)
        return true;
    PictureFactsCache cache;
    QList<TargetRefusal> refusals;
    // A name the server keeps is among the renamed entries, asked about next; pictures to be
    // fitted are refused only by the fitting, which says why.
    for (const TargetRefusal &refusal : checkForTargets(m_context.pack, { target }, cache)) {
        if (refusal.kind != TargetRefusal::Kind::Name
            && (!fitting || refusal.kind == TargetRefusal::Kind::PerPack))
            refusals.append(refusal);
    }
    if (refusals.isEmpty())
        return true;
    const UiTexts &texts = m_context.texts;
    return askToGoOn(texts.text(UiText::ExportRefusals).arg(format.programName()),
        refusalLines(texts, refusals));
}

bool ThemeCommands::askToGoOn(const QString &leadIn, const QStringList &lines)
{
    const UiTexts &texts = m_context.texts;
    const MessageBox::Question question { leadIn + u"\n\n"_s + lines.join(u'\n'),
        texts.text(UiText::GoOnAnswer), QString(), texts.text(UiText::CancelAnswer) };
    return m_context.desktop.messageBox->ask(m_context.window, question)
        == MessageBox::Answer::Save;
}

void ThemeCommands::importTheme()
{
    if (!m_files.maySetPackAside())
        return;
    const UiTexts &texts = m_context.texts;
    FileDialog *dialog = m_context.desktop.fileDialog;
    dialog->setNextLook({ texts.text(UiText::ImportThemeTitle), QString() });
    // Every theme first, found by its index; then each server's, read as that server's only
    // (the way to read those that have no index file).
    QStringList filters { texts.text(UiText::ThemesFilter).arg(importPatterns()) };
    QList<const ThemeFormat *> servers { nullptr };
    for (const ThemeFormat *format : themeFormats()) {
        if (format->nameRule()) {
            filters.append(serverFilter(texts, *format, true));
            servers.append(format);
        }
    }
    const std::optional<FileDialog::Choice> theme
        = dialog->showOpen(m_context.window, filters, QString());
    if (!theme)
        return;
    const ThemeFormat *forced = servers.value(theme->filter);
    const std::optional<FileDialog::Choice> pack
        = m_files.askPackFile(true, texts.text(UiText::ImportPackTitle));
    if (!pack)
        return;
    const ImportResult result = ::importTheme(theme->fileName, pack->fileName, {}, forced);
    if (result.error) {
        showLines(m_context, texts.text(UiText::ImportFailed).arg(result.error.number),
            failureLines(m_context.texts, result.error), true, result.leftAlone);
        return;
    }
    // Read back as Open reads it, so the new pack is edited and saved like any other.
    m_files.loadPackFile(pack->fileName);
    if (!result.warnings.isEmpty())
        showLines(m_context, texts.text(UiText::ImportLost), warningLines(texts, result.warnings),
            false, result.leftAlone);
    else
        showLeftAlone(m_context, result.leftAlone);
}
