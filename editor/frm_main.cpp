// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_main.h"

#include "entrylist.h"
#include "findbar.h"
#include "formatregistry.h"
#include "frm_about.h"
#include "mainlayout.h"
#include "messagebox.h"
#include "packdrop.h"
#include "packedits.h"
#include "packunpack.h"
#include "picturepreview.h"
#include "previewwindow.h"
#include "refusaltexts.h"
#include "smileyshortcuts.h"
#include "targetchoicedialog.h"
#include "targetmarks.h"
#include "uitexts.h"
#include "unusedpictures.h"
#include "unusedpicturesdialog.h"
#include "windowcaptions.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QUndoStack>

using namespace Qt::StringLiterals;

frm_Main::frm_Main(const Desktop &desktop, const QString &langFile, QWidget *parent)
    : QMainWindow(parent)
    , m_desktop(desktop)
    , m_context { m_pack, m_desktop, this, m_texts }
    , m_history(m_pack, this)
    , m_binding(m_context, ui, m_history)
    , m_states(m_context, ui, m_binding)
    , m_entries(m_context, m_states, m_binding, m_history)
    , m_files(m_context, m_binding, m_states, m_history)
    , m_themes(m_context, m_files)
    , m_publish(m_context, m_files, m_binding)
    , m_finder(m_pack, ui, m_states, m_binding)
    , m_marks(new TargetMarks(m_pack, this))
{
    setObjectName(u"frm_Main"_s);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
        | Qt::WindowCloseButtonHint);
    QIcon icon(u":/assets/icon-28.png"_s);
    icon.addFile(u":/assets/icon-64.png"_s);
    setWindowIcon(icon);
    ui.setupUi(this);
    connectHandlers();
    setAcceptDrops(true);

    m_pack.LangFile = langFile;
    m_pack.SelIndex = -1;
    loadCaptions(ui, m_pack.LangFile);
    m_texts = UiTexts::load(m_pack.LangFile, fileMenuCaption());
    ui.chk_Hidden->setText(m_texts.text(UiText::Hidden));
    ui.mnu_S_U->setText(m_texts.text(UiText::Undo));
    ui.mnu_S_R->setText(m_texts.text(UiText::Redo));
    ui.mnu_S_V->setText(m_texts.text(UiText::Preview));
    ui.mnu_F_E->setText(m_texts.text(UiText::ExportCommand));
    ui.mnu_F_I->setText(m_texts.text(UiText::ImportCommand));
    ui.mnu_F_B->setText(m_texts.text(UiText::BundleCommand));
    ui.mnu_F_K->setText(m_texts.text(UiText::CheckForCommand));
    ui.mnu_S_P->setText(m_texts.text(UiText::AddPictures));
    ui.mnu_S_H->setText(m_texts.text(UiText::MoveUp));
    ui.mnu_S_L->setText(m_texts.text(UiText::MoveDown));
    ui.mnu_S_F->setText(m_texts.text(UiText::Find));
    ui.mnu_S_G->setText(m_texts.text(UiText::FindNext));
    ui.mnu_S_N->setText(m_texts.text(UiText::UnusedPictures));
    QString findHint = m_texts.text(UiText::Find);
    if (findHint.endsWith(u'…'))
        findHint.chop(1);
    ui.bar_Find->setTexts(findHint, m_texts.text(UiText::NotFound));
    ui.nameControls(m_texts);
    // Captions are known now, so the layout is fitted once, before the window first shows.
    ui.applyLayout(this,
        fitMainLayout(ui.lbl_Smile[0]->fontMetrics(), ui.labelCaptions(), ui.chk_Hidden->sizeHint(),
            ui.bar_Find->sizeHint().height()));
    m_states.HidePack();
}

QString frm_Main::fileMenuCaption() const
{
    return ui.mnu_F->title();
}

void frm_Main::connectHandlers()
{
    connect(ui.mnu_F_L, &QAction::triggered, this, &frm_Main::openPack);
    connect(ui.mnu_F_S, &QAction::triggered, this, &frm_Main::savePack);
    connect(ui.mnu_F_SA, &QAction::triggered, this, &frm_Main::savePackAs);
    connect(ui.mnu_F_N, &QAction::triggered, this, &frm_Main::newPack);
    connect(ui.mnu_F_C, &QAction::triggered, this, &frm_Main::closePack);
    connect(ui.mnu_F_E, &QAction::triggered, this, &frm_Main::exportTheme);
    connect(ui.mnu_F_I, &QAction::triggered, this, &frm_Main::importTheme);
    connect(ui.mnu_F_B, &QAction::triggered, this, &frm_Main::bundlePack);
    m_files.setArchiveOpener([this](const QString &archive) { m_publish.unpackAndOpen(archive); });
    connect(ui.mnu_F_Q, &QAction::triggered, this, &frm_Main::quit);
    connect(ui.mnu_S_A, &QAction::triggered, this, &frm_Main::addSmile);
    connect(ui.mnu_S_D, &QAction::triggered, this, &frm_Main::deleteSmile);
    connect(ui.mnu_Ab, &QAction::triggered, this, &frm_Main::showAbout);
    connect(ui.mnu_S_U, &QAction::triggered, this, &frm_Main::undo);
    connect(ui.mnu_S_R, &QAction::triggered, this, &frm_Main::redo);
    QUndoStack *stack = m_history.stack();
    ui.mnu_S_U->setEnabled(stack->canUndo());
    ui.mnu_S_R->setEnabled(stack->canRedo());
    connect(stack, &QUndoStack::canUndoChanged, ui.mnu_S_U, &QAction::setEnabled);
    connect(stack, &QUndoStack::canRedoChanged, ui.mnu_S_R, &QAction::setEnabled);
    connect(&m_history, &EditHistory::cleanChanged, this,
        [this](bool clean) { setWindowModified(!clean); });
    connect(ui.mnu_S_V, &QAction::triggered, this, &frm_Main::showPreview);
    connect(&m_history, &EditHistory::restarted, this, &frm_Main::historyRestarted);
    connect(ui.cmd_LoadPath, &QPushButton::clicked, this, &frm_Main::pickPicture);
    connect(
        ui.lst_Main, &EntryList::rowChosen, this, [this](int row) { m_binding.rowChosen(row); });
    connect(ui.chk_Hidden, &QCheckBox::toggled, this,
        [this](bool hidden) { m_binding.hiddenToggled(hidden); });
    // Rows and entries stand at the same indices.
    ui.lst_Main->setHiddenLookup(
        [this](int row) { return row < m_pack.Items.size() && m_pack.Items.at(row).Hidden; });

    auto *shortcuts = new SmileyShortcuts(ui.mnu_S, this);
    auto *drops = new PackDropFilter([this](const QString &file) { openPackFile(file); }, this);
    QList<QLineEdit *> boxes(ui.txt_Smile.begin(), ui.txt_Smile.end());
    for (QLineEdit *box : ui.headerBoxes())
        boxes.append(box);
    for (QLineEdit *box : boxes) {
        connect(box, &QLineEdit::textChanged, this, [this, box] { m_binding.boxChanged(box); });
        box->installEventFilter(shortcuts);
        box->installEventFilter(drops);
    }
    ui.bar_Find->box()->installEventFilter(shortcuts);
    ui.bar_Find->box()->installEventFilter(drops);
    connectPackWork();
}

void frm_Main::connectPackWork()
{
    connect(ui.mnu_S_P, &QAction::triggered, this, [this] { m_entries.addPictures(); });
    connect(ui.mnu_S_H, &QAction::triggered, this, [this] { m_entries.moveUp(); });
    connect(ui.mnu_S_L, &QAction::triggered, this, [this] { m_entries.moveDown(); });
    connect(ui.mnu_S_N, &QAction::triggered, this, &frm_Main::showUnusedPictures);
    connect(ui.lst_Main, &EntryList::rowDragged, this,
        [this](int from, int to) { m_entries.moveEntry(from, to); });
    connect(ui.lst_Main, &EntryList::picturesDropped, this,
        [this](const QStringList &files) { m_entries.addPictureFiles(files); });

    connect(ui.mnu_S_F, &QAction::triggered, this, [this] { m_finder.open(); });
    connect(ui.mnu_S_G, &QAction::triggered, this, [this] { m_finder.findNext(); });
    connect(
        ui.bar_Find, &FindBar::typed, this, [this](const QString &text) { m_finder.typed(text); });
    connect(ui.bar_Find, &FindBar::nextWanted, this, [this] { m_finder.findNext(); });
    connect(ui.bar_Find, &FindBar::closeWanted, this, [this] { m_finder.close(); });

    connectPreview();
    connectTargetMarks();
}

void frm_Main::connectTargetMarks()
{
    connect(ui.mnu_F_K, &QAction::triggered, this, &frm_Main::chooseTargets);
    const PackEdits *edits = &m_history.edits();
    connect(edits, &PackEdits::entryChanged, m_marks, &TargetMarks::packChanged);
    connect(edits, &PackEdits::entriesRearranged, m_marks, &TargetMarks::packChanged);
    connect(edits, &PackEdits::currentChanged, this, &frm_Main::showRefusals);
    connect(ui.lst_Main, &EntryList::rowChosen, this, &frm_Main::showRefusals);
    connect(m_marks, &TargetMarks::marksChanged, this, [this] {
        ui.lst_Main->refreshMarks();
        showRefusals();
    });
    ui.lst_Main->setMarkLookup([this](int row) {
        if (!m_marks->isRefused(row))
            return QString();
        QStringList words;
        for (const TargetRefusal &refusal : m_marks->refusalsOf(row))
            words.append(refusalWords(m_texts, refusal));
        return words.join(u'\n');
    });
}

void frm_Main::chooseTargets()
{
    const std::optional<QList<const TargetProfile *>> chosen
        = TargetChoiceDialog::ask(m_marks->targets(), m_texts, this);
    if (chosen)
        m_marks->setTargets(*chosen);
}

void frm_Main::showRefusals()
{
    QStringList words;
    const int entry = m_pack.SelIndex;
    if (m_states.packOpen() && entry >= 0) {
        for (const TargetRefusal &refusal : m_marks->refusalsOf(entry))
            words.append(refusalWords(m_texts, refusal));
    }
    ui.lbl_Refusals->setText(words.join(u'\n'));
    ui.img_Smile->setToolTip(words.join(u'\n'));
}

void frm_Main::connectPreview()
{
    const PackEdits *edits = &m_history.edits();
    connect(edits, &PackEdits::headerChanged, this, [this] {
        if (m_preview)
            m_preview->headerChanged();
    });
    connect(edits, &PackEdits::entryChanged, this, [this](int index) {
        if (m_preview)
            m_preview->entryChanged(index);
    });
    connect(edits, &PackEdits::entriesRearranged, this, [this] {
        if (m_preview)
            m_preview->packChanged();
    });
}

void frm_Main::historyRestarted()
{
    m_marks->packReplaced();
    showRefusals();
    const bool packOpen = m_states.packOpen();
    if (!packOpen)
        m_finder.close();
    // Its pictures were those of the pack that was open.
    if (m_unused)
        m_unused->close();
    if (!m_preview)
        return;
    if (packOpen)
        m_preview->packChanged();
    else
        m_preview->close();
}

void frm_Main::showUnusedPictures()
{
    if (!m_states.packOpen())
        return;
    const UnusedPictures unused = findUnusedPictures(m_pack, themeIndexFiles());
    if (unused.files.isEmpty()) {
        m_desktop.messageBox->show(
            this, m_texts.text(UiText::NoUnusedPictures), MessageBox::Icon::Information);
        return;
    }
    if (m_unused)
        m_unused->close();
    m_unused = new UnusedPicturesDialog(unused.files, m_pack.PackDir, m_texts, this);
    m_unused->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_unused, &UnusedPicturesDialog::addWanted, this,
        [this](const QStringList &files) { m_entries.addPictureFiles(files); });
    // Window-modal without a loop of its own: the pack cannot change under the list.
    m_unused->open();
}

void frm_Main::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedPackFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frm_Main::dropEvent(QDropEvent *event)
{
    const QString fileName = droppedPackFile(event->mimeData());
    if (fileName.isEmpty())
        return;
    event->acceptProposedAction();
    openPackFile(fileName);
}

void frm_Main::closeEvent(QCloseEvent *event)
{
    if (!m_files.maySetPackAside()) {
        event->ignore();
        return;
    }
    // The program ends with its window.
    event->accept();
    m_pack.EraseItems();
    QCoreApplication::quit();
}

void frm_Main::openPackFile(const QString &fileName)
{
    if (isPackArchiveName(fileName))
        m_publish.openArchive(fileName);
    else
        m_files.openPackFile(fileName);
}

void frm_Main::quit()
{
    close();
}

void frm_Main::undo()
{
    // Called from code too: without a pack there is nothing to undo.
    if (m_states.packOpen())
        m_history.stack()->undo();
}

void frm_Main::redo()
{
    if (m_states.packOpen())
        m_history.stack()->redo();
}

void frm_Main::showPreview()
{
    if (!m_states.packOpen())
        return;
    if (!m_preview) {
        m_preview = new PreviewWindow(&m_pack, this, m_texts);
        m_preview->setSheetCaption(m_texts.text(UiText::SaveSheet));
        connect(m_preview, &PreviewWindow::sheetWanted, this,
            [this](bool withHidden) { m_publish.saveSheet(m_preview, withHidden); });
        connect(m_preview, &PreviewWindow::entryChosen, this,
            [this](int entry) { m_binding.selectRow(entry); });
    }
    // The boxes begin right of the list.
    m_preview->showBeside(this, ui.client->mapTo(this, ui.lst_Main->geometry().topRight()).x() + 1);
}

void frm_Main::showAbout()
{
    if (!m_about)
        m_about = new frm_About(m_desktop.urlOpener, this);
    m_about->showModal(fileMenuCaption());
}
