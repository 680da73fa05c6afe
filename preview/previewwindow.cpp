#include "previewwindow.h"

#include "codeconflicts.h"
#include "conflictmodel.h"
#include "messageview.h"
#include "pickergrid.h"
#include "picturecache.h"
#include "smilepack.h"
#include "windowsize.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {

// Chat's default picker cell, and the largest cell a SelectionSize may ask for.
constexpr QSize DefaultCell(25, 25);
constexpr int MaxCellSide = 256;
// A chat message is short; the try-out takes a long one but not a book.
constexpr int MaxMessageLength = 4000;

QLabel *captionFor(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

PreviewWindow::PreviewWindow(const SmilePack *pack, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_pack(pack)
    , m_pictures(new PictureCache(this))
    , m_button(new QLabel(this))
    , m_grid(new PickerGrid(m_pictures, this))
    , m_message(new QLineEdit(this))
    , m_strict(new QCheckBox(u"Строго: код только между пробелами"_s, this))
    , m_rendered(new MessageView(m_pictures, this))
    , m_conflictsTitle(captionFor(QString(), this))
    , m_conflicts(new ConflictModel(this))
    , m_conflictList(new QListView(this))
{
    setObjectName(u"frm_Preview"_s);
    m_button->setObjectName(u"img_Button"_s);
    m_grid->setObjectName(u"pic_Picker"_s);
    m_message->setObjectName(u"txt_Message"_s);
    m_message->setMaxLength(MaxMessageLength);
    m_message->setPlaceholderText(u"Наберите сообщение с кодами смайлов"_s);
    m_strict->setObjectName(u"chk_Strict"_s);
    m_rendered->setObjectName(u"pic_Message"_s);
    m_conflictList->setObjectName(u"lst_Conflicts"_s);
    m_conflictList->setModel(m_conflicts);
    m_conflictList->setUniformItemSizes(true);
    m_conflictList->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *messageArea = new QScrollArea(this);
    messageArea->setWidget(m_rendered);
    messageArea->setWidgetResizable(true);
    messageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    messageArea->setMinimumHeight(3 * fontMetrics().height());

    auto *layout = new QVBoxLayout(this);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(captionFor(u"Кнопка:"_s, this));
    buttonRow->addWidget(m_button);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);
    layout->addWidget(m_grid, 0, Qt::AlignLeft);
    layout->addWidget(captionFor(u"Сообщение:"_s, this));
    layout->addWidget(m_message);
    layout->addWidget(m_strict);
    layout->addWidget(messageArea, 1);
    layout->addWidget(m_conflictsTitle);
    layout->addWidget(m_conflictList, 2);

    connect(m_grid, &PickerGrid::entryClicked, this, &PreviewWindow::entryChosen);
    connect(m_rendered, &MessageView::entryClicked, this, &PreviewWindow::entryChosen);
    for (auto signal : { &QListView::clicked, &QListView::activated }) {
        connect(m_conflictList, signal, this, [this](const QModelIndex &index) {
            if (index.isValid())
                emit entryChosen(m_conflicts->conflicts().at(index.row()).entry);
        });
    }
    connect(m_message, &QLineEdit::textChanged, this, &PreviewWindow::renderMessage);
    connect(m_strict, &QCheckBox::toggled, this, &PreviewWindow::renderMessage);
    connect(m_pictures, &PictureCache::frameChanged, this, &PreviewWindow::buttonFrameChanged);
    resize(480, 600);
}

bool PreviewWindow::deferred()
{
    // A hidden preview costs the editor nothing; it reads the pack again when shown.
    if (isVisible())
        return false;
    m_stale = true;
    return true;
}

void PreviewWindow::showEvent(QShowEvent *event)
{
    if (m_stale)
        packChanged();
    QWidget::showEvent(event);
}

void PreviewWindow::packChanged()
{
    if (deferred())
        return;
    m_stale = false;
    m_pictures->setPackDir(m_pack->PackDir);
    readEntries();
    readHeader();
    readCodes();
    m_grid->setCurrentEntry(m_pack->SelIndex);
}

void PreviewWindow::headerChanged()
{
    if (deferred())
        return;
    readHeader();
    showButton();
}

void PreviewWindow::entryChanged(int entry)
{
    if (deferred())
        return;
    const QList<SmileItem> &seen = m_matcher.items();
    if (seen.size() != m_pack->Items.size() || entry < 0 || entry >= seen.size()) {
        packChanged();
        return;
    }
    const SmileItem &item = m_pack->Items.at(entry);
    const SmileItem &before = seen.at(entry);
    const bool hiddenChanged = item.Hidden != before.Hidden;
    const bool pathChanged = item.Path != before.Path;
    // Value is all the preview does not show.
    if (hiddenChanged || pathChanged || item.Smiles != before.Smiles
        || item.PasteSmile != before.PasteSmile) {
        if (hiddenChanged) {
            readEntries();
            readHeader();
        }
        readCodes();
        if (pathChanged)
            m_grid->updateEntry(entry);
    }
    m_grid->setCurrentEntry(m_pack->SelIndex);
}

void PreviewWindow::readEntries()
{
    const QList<SmileItem> &items = m_pack->Items;
    QList<int> shown;
    shown.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items.at(i).Hidden)
            shown.append(int(i));
    }
    m_grid->setEntries(&items, std::move(shown));
}

void PreviewWindow::readHeader()
{
    setWindowTitle(u"Просмотр - "_s + m_pack->PackTitle);
    const std::optional<WindowSize> cell = parseNumberPair(m_pack->SelectionSize, MaxCellSide);
    const QSize cellSize = cell ? QSize(cell->columns, cell->rows) : DefaultCell;
    int columns = DefaultColumns;
    int rows = 0;
    if (const std::optional<WindowSize> size = findWindowSize(m_pack->source.get())) {
        columns = size->columns;
        rows = size->rows;
    } else {
        // Without a size of its own the picker is as tall as its entries need, up to a limit.
        const qsizetype needed = (m_grid->entries().size() + columns - 1) / columns;
        rows = int(std::clamp<qsizetype>(needed, 1, DefaultRows));
    }
    m_grid->setShape(cellSize, columns, rows);
}

void PreviewWindow::readCodes()
{
    QList<int> firstEntries;
    m_matcher = CodeMatcher(m_pack->Items, &firstEntries);
    QList<CodeConflict> conflicts = findCodeConflicts(m_pack->Items, firstEntries);
    m_conflictsTitle->setText(conflicts.isEmpty() ? u"Конфликтов кодов нет"_s
                                                  : u"Конфликты кодов: %1"_s.arg(conflicts.size()));
    m_conflicts->setConflicts(std::move(conflicts), m_matcher.items());
    renderMessage();
    showButton();
}

void PreviewWindow::renderMessage()
{
    m_rendered->setParts(&m_pack->Items, m_matcher.split(m_message->text(), m_strict->isChecked()));
}

void PreviewWindow::showButton()
{
    const QString code = m_pack->ButtonSmiley.trimmed();
    const int entry = m_matcher.entryOf(code);
    m_buttonPath = entry >= 0 ? m_pack->Items.at(entry).Path : QString();
    m_pictures->setOnScreen(
        m_button, entry >= 0 ? QSet<QString> { m_buttonPath } : QSet<QString>());
    const QPixmap picture = entry >= 0 ? m_pictures->frame(m_buttonPath) : QPixmap();
    if (!picture.isNull()) {
        m_button->setPixmap(picture);
        m_button->setToolTip(u"%1 - Smile № %2"_s.arg(code).arg(entry + 1));
    } else if (entry >= 0) {
        m_button->setText(u"«%1»: у Smile № %2 нет картинки"_s.arg(code).arg(entry + 1));
        m_button->setToolTip(QString());
    } else {
        m_button->setText(u"«%1»: нет смайла с таким кодом"_s.arg(code));
        m_button->setToolTip(QString());
    }
}

void PreviewWindow::buttonFrameChanged(const QString &path)
{
    if (!m_buttonPath.isEmpty() && path == m_buttonPath)
        m_button->setPixmap(m_pictures->frame(path));
}
