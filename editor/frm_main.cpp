#include "frm_main.h"

#include "captions.h"
#include "clock.h"
#include "entrylist.h"
#include "filebytes.h"
#include "frm_about.h"
#include "mainlayout.h"
#include "messagebox.h"
#include "packreader.h"
#include "packwriter.h"
#include "picturelookup.h"
#include "picturepreview.h"
#include "previewwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace {

const QString AppTitle = u"Grinwright"_s;
const QString PackFilter = u"Файл смайла (*.asl)"_s;

bool isSmileyShortcut(const QKeyEvent *key)
{
    return key->modifiers() == Qt::ControlModifier
        && (key->key() == Qt::Key_A || key->key() == Qt::Key_D);
}

QString &entryField(SmileItem &item, int k)
{
    switch (k) {
    case 0:
        return item.Path;
    case 1:
        return item.Value;
    case 2:
        return item.Smiles;
    default:
        return item.PasteSmile;
    }
}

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

frm_Main::frm_Main(const Desktop &desktop, const QString &langFile, QWidget *parent)
    : QMainWindow(parent)
    , m_desktop(desktop)
{
    setObjectName(u"frm_Main"_s);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QIcon icon(u":/assets/icon-28.png"_s);
    icon.addFile(u":/assets/icon-64.png"_s);
    setWindowIcon(icon);
    ui.setupUi(this);
    m_headerBox
        = { ui.txt_Name, ui.txt_Autor, ui.txt_Date, ui.txt_Ver, ui.txt_SelSize, ui.txt_ButSmile };
    connectHandlers();

    m_pack.LangFile = langFile;
    m_pack.SelIndex = -1;
    loadLang();
    // Captions are known now, so the layout is fitted once, before the window first shows.
    ui.applyLayout(this, fitMainLayout(ui.lbl_Smile[0]->fontMetrics(), ui.labelCaptions()));
    HidePack();
}

QString frm_Main::fileMenuCaption() const
{
    return ui.mnu_F->title();
}

void frm_Main::loadLang()
{
    QStringList captions;
    for (const CaptionRow &row : captionTable())
        captions.append(row.builtIn);
    if (const std::optional<QStringList> fromFile = readLangCaptions(m_pack.LangFile))
        captions = *fromFile;
    ui.setCaptions(this, captions);
}

void frm_Main::connectHandlers()
{
    connect(ui.mnu_F_L, &QAction::triggered, this, &frm_Main::openPack);
    connect(ui.mnu_F_S, &QAction::triggered, this, &frm_Main::savePack);
    connect(ui.mnu_F_SA, &QAction::triggered, this, &frm_Main::savePackAs);
    connect(ui.mnu_F_N, &QAction::triggered, this, &frm_Main::newPack);
    connect(ui.mnu_F_C, &QAction::triggered, this, &frm_Main::closePack);
    connect(ui.mnu_F_Q, &QAction::triggered, this, &frm_Main::quit);
    connect(ui.mnu_S_A, &QAction::triggered, this, &frm_Main::addSmile);
    connect(ui.mnu_S_D, &QAction::triggered, this, &frm_Main::deleteSmile);
    connect(ui.mnu_Ab, &QAction::triggered, this, &frm_Main::showAbout);
    connect(ui.mnu_S_V, &QAction::triggered, this, &frm_Main::showPreview);
    connect(ui.cmd_LoadPath, &QPushButton::clicked, this, &frm_Main::pickPicture);
    connect(ui.lst_Main, &EntryList::rowChosen, this, &frm_Main::rowChosen);

    QList<QLineEdit *> boxes(ui.txt_Smile.begin(), ui.txt_Smile.end());
    boxes.append(QList<QLineEdit *>(m_headerBox.begin(), m_headerBox.end()));
    for (QLineEdit *box : boxes) {
        connect(box, &QLineEdit::textChanged, this, [this, box] { boxChanged(box); });
        // A focused line edit would take Ctrl+A and Ctrl+D for itself.
        box->installEventFilter(this);
    }
}

bool frm_Main::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && ui.mnu_S->isEnabled()
        && isSmileyShortcut(static_cast<QKeyEvent *>(event))) {
        // Leaving the override unaccepted lets the Smileys menu's shortcut run.
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frm_Main::closeEvent(QCloseEvent *event)
{
    // Unsaved edits are dropped without a question; the program ends with its window.
    event->accept();
    QCoreApplication::quit();
}

// --- The event model -------------------------------------------------------------------------

void frm_Main::setBoxText(QLineEdit *box, const QString &text)
{
    {
        const QSignalBlocker blocker(box);
        box->setText(text);
    }
    boxChanged(box);
}

void frm_Main::boxChanged(QLineEdit *box)
{
    for (int f = 0; f < HeaderFieldCount; ++f) {
        if (m_headerBox[f] == box) {
            m_pack.header(static_cast<HeaderField>(f)) = box->text();
            if (m_preview)
                m_preview->headerChanged();
            return;
        }
    }
    for (int k = 0; k < 4; ++k) {
        if (ui.txt_Smile[k] == box) {
            if (hasCurrentEntry())
                entryField(m_pack.Items[m_pack.SelIndex], k) = box->text();
            if (m_preview && hasCurrentEntry())
                m_preview->entryChanged(m_pack.SelIndex);
            return;
        }
    }
}

bool frm_Main::hasCurrentEntry() const
{
    // A pack without entries (a file with header lines only) has none.
    return m_pack.SelIndex >= 0 && m_pack.SelIndex < m_pack.Items.size();
}

void frm_Main::selectRow(int row)
{
    ui.lst_Main->makeCurrent(row);
    rowChosen(row);
}

void frm_Main::rowChosen(int row)
{
    if (row == m_pack.SelIndex)
        return;
    // SelIndex first, so that the boxes' change handlers write into the new current entry.
    m_pack.SelIndex = static_cast<qint16>(row);
    showEntry();
}

void frm_Main::showEntry()
{
    if (!hasCurrentEntry())
        return;
    const SmileItem item = m_pack.Items.at(m_pack.SelIndex);
    setBoxText(ui.txt_Smile[0], item.Path);
    setBoxText(ui.txt_Smile[1], item.Value);
    setBoxText(ui.txt_Smile[2], item.Smiles);
    setBoxText(ui.txt_Smile[3], item.PasteSmile);
    checkPicture();
}

void frm_Main::checkPicture()
{
    const QString &path = m_pack.Items.at(m_pack.SelIndex).Path;
    const PictureLookup lookup = lookUpPicture(m_pack.PackDir, path);
    if (!lookup.found) {
        m_desktop.messageBox->show(
            this, u"Путь к картинки неправильный!!"_s, MessageBox::Icon::Information);
        ui.img_Smile->clearPicture();
    } else if (!lookup.fileName.isEmpty() && isPreviewedPicture(path)) {
        ui.img_Smile->showPicture(lookup.fileName);
    } else {
        ui.img_Smile->clearPicture();
    }
}

// --- States ----------------------------------------------------------------------------------

bool frm_Main::ShowPack()
{
    // Row 0 must exist; without it the rest is not done and the caller reports 380.
    if (ui.lst_Main->rowCount() == 0)
        return false;
    selectRow(0);
    enableSmileyMenu(true);
    ui.mnu_F_C->setEnabled(true);
    ui.mnu_F_S->setEnabled(true);
    ui.mnu_F_SA->setEnabled(true);
    ui.fra_Smile->show();
    setPackCaption();
    if (m_preview)
        m_preview->packChanged();
    return true;
}

void frm_Main::HidePack()
{
    ui.lst_Main->clearRows();
    ui.img_Smile->clearPicture();
    m_pack.Count = 0;
    m_pack.SelIndex = -1;
    enableSmileyMenu(false);
    ui.mnu_F_C->setEnabled(false);
    ui.mnu_F_S->setEnabled(false);
    ui.mnu_F_SA->setEnabled(false);
    ui.fra_Smile->hide();
    setWindowTitle(AppTitle);
    if (m_preview)
        m_preview->close();
}

void frm_Main::enableSmileyMenu(bool enabled)
{
    // The menu and its entry on the menu bar: a disabled menu also stops its items' shortcuts.
    ui.mnu_S->setEnabled(enabled);
    ui.mnu_S->menuAction()->setEnabled(enabled);
}

void frm_Main::setPackCaption()
{
    setWindowTitle(AppTitle + u' ' + m_pack.PackTitle);
}

void frm_Main::report(int errorNumber)
{
    if (errorNumber == ErrorNumber::Cancelled)
        return;
    m_desktop.messageBox->show(this, QString::number(errorNumber), MessageBox::Icon::None);
}

// --- File commands ---------------------------------------------------------------------------

std::optional<FileDialog::Choice> frm_Main::askPackFile(bool save)
{
    const QStringList filters { PackFilter };
    return save ? m_desktop.fileDialog->showSave(this, filters, QString())
                : m_desktop.fileDialog->showOpen(this, filters, QString());
}

void frm_Main::takeFileNames(const FileDialog::Choice &choice)
{
    m_pack.PackFile = choice.fileName;
    m_pack.PackDir = choice.fileName.chopped(
        choice.fileName.endsWith(choice.fileTitle) ? choice.fileTitle.size() : 0);
    m_pack.PackTitle = choice.fileTitle;
    if (!m_pack.PackDir.endsWith(u'/'))
        m_pack.PackDir += u'/';
}

void frm_Main::applyLoadResult(const LoadResult &result)
{
    ui.lst_Main->setRows(result.rows);
    for (int f = 0; f < HeaderFieldCount; ++f) {
        const auto field = static_cast<HeaderField>(f);
        if (result.names(field))
            setBoxText(m_headerBox[f], m_pack.header(field));
    }
}

void frm_Main::openPack()
{
    const std::optional<FileDialog::Choice> choice = askPackFile(false);
    if (!choice)
        return;
    // A file that cannot be read changes nothing: the open pack stays as it was.
    QByteArray bytes;
    if (const PackError error = readWholeFile(choice->fileName, bytes)) {
        report(error.number);
        return;
    }
    takeFileNames(*choice);
    const LoadResult result = readPackBytes(bytes, m_pack);
    applyLoadResult(result);
    // The boxes and the preview must belong to the new pack, also when entry 0 was current.
    m_pack.SelIndex = -1;
    if (!ShowPack()) {
        report(ErrorNumber::InvalidPropertyValue);
        return;
    }
    if (result.leftOut > 0) {
        m_desktop.messageBox->show(this,
            u"Пакет содержит больше 32767 смайлов: %1 не загружено."_s.arg(result.leftOut),
            MessageBox::Icon::Information);
    }
}

void frm_Main::savePack()
{
    if (m_pack.PackFile.isEmpty()) {
        savePackAs();
        return;
    }
    if (const PackError error = SavePack(m_pack)) {
        report(error.number);
        return;
    }
    setPackCaption();
}

void frm_Main::savePackAs()
{
    const std::optional<FileDialog::Choice> choice = askPackFile(true);
    if (!choice)
        return;
    takeFileNames(*choice);
    if (const PackError error = SavePack(m_pack)) {
        report(error.number);
        return;
    }
    setPackCaption();
}

void frm_Main::newPack()
{
    m_pack.EraseItems();
    ui.lst_Main->clearRows();
    ui.img_Smile->clearPicture();
    m_pack.PackDir.clear();
    m_pack.PackFile.clear();
    m_pack.SelIndex = 0;
    m_pack.ResetItems();
    m_pack.encoding = PackEncoding::Windows1251;

    setBoxText(ui.txt_Name, u"New Smile"_s);
    setBoxText(ui.txt_Autor, u"New Autor"_s);
    setBoxText(ui.txt_Date, m_desktop.clock->today().toString(u"dd.MM.yy"_s));
    setBoxText(ui.txt_SelSize, u"25,25"_s);
    setBoxText(ui.txt_Ver, u"1.0"_s);
    setBoxText(ui.txt_ButSmile, u"=)"_s);
    setBoxText(ui.txt_Smile[0], QString());
    setBoxText(ui.txt_Smile[1], u"0"_s);
    setBoxText(ui.txt_Smile[2], u"=)"_s);
    setBoxText(ui.txt_Smile[3], u"=)"_s);

    savePackAs();
    ui.lst_Main->appendRow({ m_pack.Count, m_pack.Items.at(m_pack.Count - 1).PasteSmile });
    selectRow(0);
    enableSmileyMenu(true);
    ShowPack();
}

void frm_Main::closePack()
{
    m_pack.PackDir.clear();
    m_pack.PackFile.clear();
    // The entry boxes write into the current entry until the table is emptied.
    for (QLineEdit *box :
        { ui.txt_Name, ui.txt_Autor, ui.txt_Date, ui.txt_SelSize, ui.txt_Ver, ui.txt_ButSmile })
        setBoxText(box, QString());
    for (QLineEdit *box : ui.txt_Smile)
        setBoxText(box, QString());
    m_pack.EraseItems();
    HidePack();
}

void frm_Main::quit()
{
    m_pack.EraseItems();
    close();
}

// --- Entries ---------------------------------------------------------------------------------

void frm_Main::addSmile()
{
    if (!ui.mnu_S->isEnabled())
        return;
    if (!m_pack.AppendItem()) {
        m_desktop.messageBox->show(
            this, u"Больше 32767 смайлов в пакете быть не может."_s, MessageBox::Icon::Information);
        return;
    }
    // One past the new entry, so that selecting it is not taken for a re-selection.
    m_pack.SelIndex = m_pack.Count;
    ui.lst_Main->appendRow({ m_pack.Count, m_pack.Items.at(m_pack.Count - 1).PasteSmile });
    selectRow(m_pack.Count - 1);
    setBoxText(ui.txt_Smile[1], u"0"_s);
    setBoxText(ui.txt_Smile[2], u"=)"_s);
    setBoxText(ui.txt_Smile[3], u"=)"_s);
}

void frm_Main::deleteSmile()
{
    if (!ui.mnu_S->isEnabled() || m_pack.Count <= 1 || !hasCurrentEntry())
        return;
    const qint16 index = m_pack.SelIndex;
    --m_pack.Count;
    m_pack.DelSmile(index);
    ui.lst_Main->removeRow(index);
    m_pack.SelIndex = index > 0 ? index - 1 : 0;
    ui.lst_Main->makeCurrent(m_pack.SelIndex);
    showEntry();
}

void frm_Main::pickPicture()
{
    if (!hasCurrentEntry())
        return;
    // Pictures mostly lie in or below the pack folder: the dialog starts there.
    const std::optional<FileDialog::Choice> choice = m_desktop.fileDialog->showOpen(this,
        { u"Файл картини (*.gif)"_s, u"Все картинки (*.gif *.png *.jpg *.jpeg *.bmp)"_s },
        m_pack.PackDir);
    if (!choice)
        return;
    QString path = choice->fileName;
    // Only a leading pack folder is dropped; what lies below it is stored with "\".
    if (!m_pack.PackDir.isEmpty() && path.startsWith(m_pack.PackDir, Qt::CaseInsensitive))
        path = path.mid(m_pack.PackDir.size()).replace(u'/', u'\\');
    setBoxText(ui.txt_Smile[0], path);
}

void frm_Main::showAbout()
{
    if (!m_about)
        m_about = new frm_About(m_desktop.urlOpener, this);
    m_about->showModal(fileMenuCaption());
}

void frm_Main::showPreview()
{
    if (!ui.mnu_S->isEnabled())
        return;
    if (!m_preview) {
        m_preview = new PreviewWindow(&m_pack, this);
        connect(m_preview, &PreviewWindow::entryChosen, this, &frm_Main::selectRow);
    }
    m_preview->show();
    m_preview->raise();
    m_preview->activateWindow();
}
