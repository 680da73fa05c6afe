// SPDX-License-Identifier: GPL-3.0-or-later
#include "packbinding.h"

#include "edithistory.h"
#include "editsteps.h"
#include "entrylist.h"
#include "mainwindowui.h"
#include "messagebox.h"
#include "packedits.h"
#include "picturelookup.h"
#include "picturepreview.h"
#include "smilepack.h"
#include "uitexts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace {

// The preview shows the picture kinds the loader decodes, named by the end of Path as stored.
bool isPreviewedPicture(const QString &path)
{
    for (QLatin1StringView ending : { "jpg"_L1, "gif"_L1, "bmp"_L1, "png"_L1, "jpeg"_L1 }) {
        if (path.endsWith(ending, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

PackBinding::PackBinding(const EditorContext &context, MainWindowUi &ui, EditHistory &history)
    : m_context(context)
    , m_ui(ui)
    , m_history(history)
{
    const PackEdits *edits = &history.edits();
    connect(edits, &PackEdits::headerChanged, this, &PackBinding::headerChanged);
    connect(edits, &PackEdits::entryChanged, this, &PackBinding::entryChanged);
    connect(edits, &PackEdits::currentChanged, this, &PackBinding::currentChanged);
    connect(edits, &PackEdits::entriesInserted, this, &PackBinding::entriesInserted);
    connect(edits, &PackEdits::entriesRemoved, this, &PackBinding::entriesRemoved);
    connect(edits, &PackEdits::entryMoved, this, &PackBinding::entryMoved);
}

void PackBinding::showText(QLineEdit *box, const QString &text)
{
    const QSignalBlocker blocker(box);
    box->setText(text);
}

void PackBinding::showHeader()
{
    const auto headerBoxes = m_ui.headerBoxes();
    for (int f = 0; f < HeaderFieldCount; ++f)
        showText(headerBoxes[f], m_context.pack.header(static_cast<HeaderField>(f)));
}

void PackBinding::boxChanged(QLineEdit *box)
{
    const SmilePack &pack = m_context.pack;
    const MainWindowUi &ui = m_ui;
    const auto headerBoxes = ui.headerBoxes();
    const QString text = box->text();
    for (int f = 0; f < HeaderFieldCount; ++f) {
        if (headerBoxes[f] == box) {
            const auto field = static_cast<HeaderField>(f);
            const QString &before = pack.header(field);
            if (before != text)
                m_history.push(new HeaderStep(m_history.edits(), field, before, text));
            return;
        }
    }
    for (int k = 0; k < EntryFieldCount; ++k) {
        if (ui.txt_Smile[k] == box) {
            const auto field = static_cast<EntryField>(k);
            if (!hasCurrentEntry() || pack.Items.at(pack.SelIndex).field(field) == text)
                return;
            m_history.push(EntryStep::typed(m_history.edits(), m_history.openStep(), pack.SelIndex,
                pack.Items.at(pack.SelIndex), field, text));
            return;
        }
    }
}

void PackBinding::hiddenToggled(bool hidden)
{
    const SmilePack &pack = m_context.pack;
    if (!hasCurrentEntry() || pack.Items.at(pack.SelIndex).Hidden == hidden)
        return;
    const SmileItem &before = pack.Items.at(pack.SelIndex);
    SmileItem after = before;
    after.Hidden = hidden;
    after.changed = true;
    m_history.push(new EntryStep(m_history.edits(), pack.SelIndex, before, after));
}

bool PackBinding::hasCurrentEntry() const
{
    // A pack without entries (a file with header lines only) has none.
    const SmilePack &pack = m_context.pack;
    return pack.SelIndex >= 0 && pack.SelIndex < pack.Items.size();
}

void PackBinding::showRows(const QList<EntryRow> &rows)
{
    m_ui.lst_Main->setRows(rows);
}

void PackBinding::appendRow(const EntryRow &row)
{
    m_ui.lst_Main->appendRow(row);
}

int PackBinding::rowCount() const
{
    return m_ui.lst_Main->rowCount();
}

EntryRow PackBinding::rowOf(int index) const
{
    return m_ui.lst_Main->row(index);
}

void PackBinding::clearEntries()
{
    m_ui.lst_Main->clearRows();
    for (QLineEdit *box : m_ui.txt_Smile)
        showText(box, QString());
    m_ui.img_Smile->clearPicture();
}

void PackBinding::focusList()
{
    m_ui.lst_Main->setFocus(Qt::OtherFocusReason);
}

void PackBinding::selectRow(int row)
{
    m_ui.lst_Main->makeCurrent(row);
    rowChosen(row);
}

void PackBinding::rowChosen(int row)
{
    SmilePack &pack = m_context.pack;
    if (row == pack.SelIndex)
        return;
    // SelIndex first, so that the boxes' change handlers write into the new current entry.
    pack.SelIndex = static_cast<qint16>(row);
    showEntry();
}

void PackBinding::showEntry()
{
    if (!hasCurrentEntry())
        return;
    const SmileItem item = m_context.pack.Items.at(m_context.pack.SelIndex);
    for (int k = 0; k < EntryFieldCount; ++k)
        showText(m_ui.txt_Smile[k], item.field(static_cast<EntryField>(k)));
    showHidden(item.Hidden);
    checkPicture();
}

void PackBinding::headerChanged(HeaderField field)
{
    QLineEdit *box = m_ui.headerBoxes()[static_cast<int>(field)];
    const QString &text = m_context.pack.header(field);
    // The box typed into shows it already; setting it again would put its cursor at the end.
    if (box->text() != text)
        showText(box, text);
}

void PackBinding::entryChanged(int index, bool hiddenChanged)
{
    if (hiddenChanged)
        m_ui.lst_Main->refreshRow(index);
    if (index == m_context.pack.SelIndex)
        refreshEntry();
}

void PackBinding::currentChanged(int index)
{
    m_ui.lst_Main->makeCurrent(index);
    showEntry();
}

void PackBinding::entriesInserted(int first, const QList<EntryRow> &rows)
{
    m_ui.lst_Main->insertRowList(first, rows);
}

void PackBinding::entriesRemoved(int first, int count)
{
    m_ui.lst_Main->removeRowRange(first, count);
}

void PackBinding::entryMoved(int from, int to)
{
    m_ui.lst_Main->moveRow(from, to);
    m_ui.lst_Main->makeCurrent(to);
}

void PackBinding::refreshEntry()
{
    if (!hasCurrentEntry())
        return;
    const SmileItem item = m_context.pack.Items.at(m_context.pack.SelIndex);
    for (int k = 0; k < EntryFieldCount; ++k) {
        QLineEdit *box = m_ui.txt_Smile[k];
        const QString &text = item.field(static_cast<EntryField>(k));
        if (box->text() != text)
            showText(box, text);
    }
    showHidden(item.Hidden);
}

void PackBinding::showHidden(bool hidden)
{
    // Showing the flag is no edit of it.
    const QSignalBlocker blocker(m_ui.chk_Hidden);
    m_ui.chk_Hidden->setChecked(hidden);
}

void PackBinding::checkPicture()
{
    const SmilePack &pack = m_context.pack;
    PicturePreview *preview = m_ui.img_Smile;
    const QString &path = pack.Items.at(pack.SelIndex).Path;
    const PictureLookup lookup = lookUpPicture(pack.PackDir, path);
    if (!lookup.found) {
        m_context.desktop.messageBox->show(m_context.window,
            m_context.texts.text(UiText::PictureMissing), MessageBox::Icon::Information);
        preview->clearPicture();
    } else if (!lookup.fileName.isEmpty() && isPreviewedPicture(path)) {
        preview->showPicture(lookup.fileName);
    } else {
        preview->clearPicture();
    }
}
