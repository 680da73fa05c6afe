// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheetsaving.h"

#include "linesbox.h"

#include "messagebox.h"
#include "sheetpicture.h"
#include "smilepack.h"
#include "themewarning.h"
#include "uitexts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QProgressDialog>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace {

SheetTexts sheetTexts(const UiTexts &texts)
{
    return { texts.text(UiText::SheetCount), texts.text(UiText::SheetHidden),
        texts.text(UiText::SheetPicture), texts.text(UiText::SheetCodes),
        texts.text(UiText::SheetPastedCode), texts.text(UiText::SheetLanguage) };
}

// The first names, then how many more.
QStringList shortened(const UiTexts &texts, QStringList lines, int shown)
{
    if (lines.size() > shown) {
        const qsizetype more = lines.size() - shown;
        lines.resize(shown);
        lines.append(texts.text(UiText::WarningMore).arg(more));
    }
    return lines;
}

} // namespace

SheetSaving::SheetSaving(
    const EditorContext &context, QWidget *over, const QString &outPath, bool withHidden)
    : QObject(context.window)
    , m_context(context)
    , m_poll(new QTimer(this))
{
    const UiTexts &texts = m_context.texts;
    m_progress = new QProgressDialog(fillPattern(texts.text(UiText::SheetProgress), { outPath }),
        texts.text(UiText::CancelAnswer), 0, 0, over ? over : context.window);
    m_progress->setObjectName(u"dlg_SheetProgress"_s);
    m_progress->setWindowTitle(QCoreApplication::applicationName());
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    // A small pack is done before a dialog would be worth showing.
    m_progress->setMinimumDuration(400);
    connect(m_progress, &QProgressDialog::canceled, this, [this] { m_cancel = true; });
    connect(m_progress, &QDialog::rejected, this, [this] { m_cancel = true; });
    connect(m_poll, &QTimer::timeout, this, &SheetSaving::showProgress);
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &SheetSaving::finish);

    SheetOptions options;
    options.withHidden = withHidden;
    options.texts = sheetTexts(texts);
    options.cancel = &m_cancel;
    options.progress = [this](qsizetype done, qsizetype total) {
        m_total = total;
        m_done = done;
    };
    // A copy: the user may edit on while the worker draws, and a copy shares its strings.
    m_watcher.setFuture(QtConcurrent::run([pack = m_context.pack, outPath, options] {
        Outcome outcome;
        outcome.error = writeSheet(pack, outPath, options, &outcome.report);
        return outcome;
    }));
    m_poll->start(100);
}

SheetSaving::~SheetSaving()
{
    m_cancel = true;
    m_watcher.waitForFinished();
    delete m_progress;
}

void SheetSaving::showProgress()
{
    if (!m_progress)
        return;
    const qsizetype total = m_total;
    if (total <= 0)
        return;
    m_progress->setMaximum(int(total));
    m_progress->setValue(int(std::min(m_done.load(), total)));
}

void SheetSaving::finish()
{
    m_poll->stop();
    delete m_progress;
    say(m_watcher.result());
    deleteLater();
}

void SheetSaving::say(const Outcome &outcome) const
{
    const UiTexts &texts = m_context.texts;
    if (outcome.error.number == ErrorNumber::Cancelled)
        return;
    if (outcome.error) {
        showLines(m_context,
            fillPattern(texts.text(UiText::SheetFailed), { QString::number(outcome.error.number) }),
            failureLines(texts, outcome.error), true, outcome.report.leftAlone);
        return;
    }
    // Images of a large pack are OUT-1.png to OUT-N.png, side by side: the first and the last.
    const QStringList &written = outcome.report.written;
    QString where = written.value(0);
    if (written.size() > 1)
        where += u" … "_s + QFileInfo(written.constLast()).fileName();
    QString text = fillPattern(texts.text(UiText::SheetDone), { where });
    if (!outcome.report.problems.isEmpty())
        text += u"\n\n"_s + texts.text(UiText::SheetLeftOut) + u'\n'
            + shortened(texts, problemLines(outcome.report.problems), ShownNames).join(u'\n');
    text += leftAloneSection(texts, outcome.report.leftAlone);
    m_context.desktop.messageBox->show(m_context.window, text, MessageBox::Icon::Information);
}

QStringList SheetSaving::problemLines(const QList<SheetProblem> &problems) const
{
    using Kind = SheetProblem::Kind;
    const UiTexts &texts = m_context.texts;
    QStringList lines;
    lines.reserve(problems.size());
    for (const SheetProblem &problem : problems) {
        QString detail;
        UiText text = UiText::SheetPictureUnreadable;
        switch (problem.kind) {
        case Kind::Missing:
            text = UiText::SheetPictureMissing;
            break;
        case Kind::NotRegularFile:
            text = UiText::SheetPictureNotFile;
            break;
        case Kind::Outside:
            text = UiText::SheetPictureOutside;
            break;
        case Kind::FileTooLarge:
            text = UiText::SheetPictureFileTooLarge;
            break;
        case Kind::TooLarge:
            text = UiText::SheetPictureTooLarge;
            detail = u"%1 × %2"_s.arg(problem.size.width()).arg(problem.size.height());
            break;
        case Kind::NotPicture:
            text = UiText::SheetPictureNotPicture;
            break;
        case Kind::Unreadable:
            break;
        case Kind::PastBudget:
            text = UiText::SheetPicturePastBudget;
            detail = QString::number(SheetPictureCaps::MaxPixelsInAll >> 20);
            break;
        case Kind::PastPageBudget:
            text = UiText::SheetPicturePastPage;
            detail = QString::number(SheetPictureCaps::PageMaxBytesInAll >> 20);
            break;
        }
        // One pass, so that a "%2" in a picture's name stays as it is.
        lines.append(fillPattern(texts.text(text), { problem.path, detail }));
    }
    return lines;
}
