// SPDX-License-Identifier: GPL-3.0-or-later
#include "previewwindow.h"

#include "conflictlist.h"
#include "messageview.h"
#include "pickergrid.h"
#include "picturecache.h"
#include "previewplacement.h"
#include "smilepack.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <climits>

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

PreviewWindow::PreviewWindow(const SmilePack *pack, QWidget *parent, const UiTexts &texts)
    : QWidget(parent, Qt::Window)
    , m_pack(pack)
    , m_texts(texts)
    , m_pictures(new PictureCache(this))
    , m_button(new QLabel(this))
    , m_saveSheet(new QPushButton(this))
    , m_sheetHidden(new QCheckBox(m_texts.text(UiText::SheetWithHidden), this))
    , m_grid(new PickerGrid(m_pictures, this))
    , m_message(new QLineEdit(this))
    , m_strict(new QCheckBox(m_texts.text(UiText::StrictCodes), this))
    , m_rendered(new MessageView(m_pictures, this))
    , m_conflictsTitle(captionFor(QString(), this))
    , m_conflictList(new ConflictList(this))
{
    setObjectName(u"frm_Preview"_s);
    m_button->setObjectName(u"img_Button"_s);
    m_saveSheet->setObjectName(u"cmd_SaveSheet"_s);
    m_sheetHidden->setObjectName(u"chk_SheetHidden"_s);
    m_grid->setObjectName(u"pic_Picker"_s);
    m_message->setObjectName(u"txt_Message"_s);
    m_message->setMaxLength(MaxMessageLength);
    m_message->setPlaceholderText(m_texts.text(UiText::MessagePlaceholder));
    m_grid->setNoCodesText(m_texts.text(UiText::NoCodes));
    m_conflictList->setTexts(m_texts);
    m_grid->setAccessibleName(m_texts.text(UiText::PickerGridName));
    m_conflictList->setAccessibleName(m_texts.text(UiText::ConflictsName));
    m_strict->setObjectName(u"chk_Strict"_s);
    m_rendered->setObjectName(u"pic_Message"_s);
    m_conflictList->setObjectName(u"lst_Conflicts"_s);

    auto *messageArea = new QScrollArea(this);
    messageArea->setWidget(m_rendered);
    messageArea->setWidgetResizable(true);
    messageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    messageArea->setMinimumHeight(3 * fontMetrics().height());
    // The try-out is typed in the box and read there; the pictures take no keys.
    messageArea->setFocusPolicy(Qt::NoFocus);

    auto *layout = new QVBoxLayout(this);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(captionFor(m_texts.text(UiText::PreviewButton), this));
    buttonRow->addWidget(m_button);
    buttonRow->addStretch();
    buttonRow->addWidget(m_saveSheet);
    layout->addLayout(buttonRow);
    // Under the button it serves, so that the window narrows as far as before.
    layout->addWidget(m_sheetHidden, 0, Qt::AlignRight);
    layout->addWidget(m_grid, 0, Qt::AlignLeft);
    QLabel *messageCaption = captionFor(m_texts.text(UiText::PreviewMessage), this);
    messageCaption->setBuddy(m_message);
    QString messageName = messageCaption->text();
    if (messageName.endsWith(u':'))
        messageName.chop(1);
    m_message->setAccessibleName(messageName);
    layout->addWidget(messageCaption);
    layout->addWidget(m_message);
    layout->addWidget(m_strict);
    layout->addWidget(messageArea, 1);
    // As wide as its widest text, so that a count that changes while the user types moves
    // nothing else in the window.
    QSize titleSize;
    for (const QString &title :
        { m_texts.text(UiText::NoConflicts), m_texts.text(UiText::ConflictCount).arg(INT_MAX),
            m_texts.text(UiText::LookingForConflicts) })
        titleSize = titleSize.expandedTo(m_conflictsTitle->fontMetrics().size(0, title));
    m_conflictsTitle->setFixedSize(titleSize + QSize(4, 2));
    layout->addWidget(m_conflictsTitle);
    layout->addWidget(m_conflictList, 2);

    connect(m_grid, &PickerGrid::entryClicked, this, &PreviewWindow::entryChosen);
    connect(m_saveSheet, &QPushButton::clicked, this,
        [this] { emit sheetWanted(m_sheetHidden->isChecked()); });
    connect(m_rendered, &MessageView::entryClicked, this, &PreviewWindow::entryChosen);
    connect(m_conflictList, &ConflictList::entryClicked, this, &PreviewWindow::entryChosen);
    connect(m_message, &QLineEdit::textChanged, this, &PreviewWindow::renderMessage);
    connect(m_strict, &QCheckBox::toggled, this, &PreviewWindow::renderMessage);
    connect(m_pictures, &PictureCache::frameChanged, this, &PreviewWindow::buttonFrameChanged);
    resize(480, 600);
}

void PreviewWindow::setSheetCaption(const QString &caption)
{
    m_saveSheet->setText(caption);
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

void PreviewWindow::showBeside(QWidget *main, int boxesLeft)
{
    if (!m_placed) {
        m_placed = true;
        const QRect frame = main->frameGeometry();
        // The frame around the preview as the main window's is, over its contents.
        const QSize margins = frame.size() - main->geometry().size();
        const QRect screen = main->screen() ? main->screen()->availableGeometry() : QRect();
        const QRect place = previewPlace(
            frame, main->mapToGlobal(QPoint(boxesLeft, 0)).x(), size() + margins, screen);
        // No narrower than its controls allow: it then grows away from the main window, or,
        // standing over the window, from the list; always on the screen.
        const QSize inner = (place.size() - margins).expandedTo(minimumSizeHint());
        resize(inner);
        const int width = inner.width() + margins.width();
        int left = place.left() > frame.right() ? place.left() : place.right() + 1 - width;
        if (!screen.isEmpty())
            left = std::clamp(
                left, screen.left(), std::max(screen.left(), screen.right() + 1 - width));
        move(left, place.top());
    }
    show();
    raise();
    activateWindow();
    m_message->setFocus(Qt::OtherFocusReason);
}

void PreviewWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PreviewWindow::packChanged()
{
    if (deferred())
        return;
    m_stale = false;
    m_pictures->setPackDir(m_pack->PackDir);
    m_buttonShown = false; // its picture may be another folder's
    readEntries();
    readHeader();
    indexCodes();
    m_grid->setCurrentEntry(m_pack->SelIndex);
}

void PreviewWindow::headerChanged()
{
    if (deferred())
        return;
    readHeader();
}

void PreviewWindow::entryChanged(int entry)
{
    if (deferred())
        return;
    const QList<SmileItem> &items = m_pack->Items;
    if (items.size() != m_entryCount || entry < 0 || entry >= items.size()) {
        packChanged();
        return;
    }
    const SmileItem &item = items.at(entry);
    if (item.Hidden == (m_grid->cellOfEntry(entry) >= 0)) {
        readEntries();
        readHeader();
    }
    m_grid->entryEdited(entry);
    if (!m_codes) {
        m_codesBehind = true;
    } else if (m_codes->setEntry(entry, item.Smiles, item.PasteSmile)) {
        codesChanged();
    } else {
        // Value, Hidden or Path: a new picture where the entry is shown.
        if (messageShows(entry))
            renderMessage();
        if (entry == m_buttonEntry)
            showButton();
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
    m_entryCount = items.size();
}

void PreviewWindow::readHeader()
{
    const QString title = m_texts.text(UiText::PreviewTitle).arg(m_pack->PackTitle);
    if (windowTitle() != title)
        setWindowTitle(title);
    // The lines as read stay as they were until another file is read.
    if (m_pack->source != m_source || !m_source) {
        m_source = m_pack->source;
        m_windowSize = findWindowSize(m_source.get());
    }
    const std::optional<WindowSize> cell = parseNumberPair(m_pack->SelectionSize, MaxCellSide);
    const QSize cellSize = cell ? QSize(cell->columns, cell->rows) : DefaultCell;
    int columns = DefaultColumns;
    int rows = 0;
    if (m_windowSize) {
        columns = m_windowSize->columns;
        rows = m_windowSize->rows;
    } else {
        // Without a size of its own the picker is as tall as its entries need, up to a limit.
        const qsizetype needed = (m_grid->entries().size() + columns - 1) / columns;
        rows = int(std::clamp<qsizetype>(needed, 1, DefaultRows));
    }
    m_grid->setShape(cellSize, columns, rows);
    showButton();
}

void PreviewWindow::indexCodes()
{
    if (m_indexing) {
        // Its pack is gone; the worker ends on its own copy, unheard.
        m_indexing->disconnect(this);
        m_indexing->deleteLater();
        m_indexing = nullptr;
    }
    m_codesBehind = false;
    if (m_pack->Items.size() <= IndexAtOnce) {
        codesIndexed(CodeIndex(m_pack->Items));
        return;
    }
    m_codes.reset();
    m_conflictList->setIndex(nullptr);
    m_conflictsTitle->setText(m_texts.text(UiText::LookingForConflicts));
    renderMessage();
    showButton();
    // The worker gets a copy of the entries, which shares their text and never changes;
    // the index comes back whole, and only this thread uses it from then on.
    m_indexing = new QFutureWatcher<CodeIndex>(this);
    connect(m_indexing, &QFutureWatcherBase::finished, this, [this] {
        QFutureWatcher<CodeIndex> *done = std::exchange(m_indexing, nullptr);
        done->deleteLater();
        codesIndexed(done->future().takeResult());
    });
    m_indexing->setFuture(
        QtConcurrent::run([items = m_pack->Items]() { return CodeIndex(items); }));
}

void PreviewWindow::codesIndexed(CodeIndex codes)
{
    m_codes = std::move(codes);
    m_conflictList->setIndex(&*m_codes);
    if (std::exchange(m_codesBehind, false)) {
        // Entries edited while the worker read them: their new codes, or all over again
        // when entries came or went.
        const QList<SmileItem> &items = m_pack->Items;
        if (items.size() != m_codes->size()) {
            indexCodes();
            return;
        }
        for (qsizetype i = 0; i < items.size(); ++i)
            m_codes->setEntry(int(i), items.at(i).Smiles, items.at(i).PasteSmile);
    }
    codesChanged();
}

void PreviewWindow::codesChanged()
{
    const qsizetype count = m_codes->conflictCount();
    const QString title = count == 0 ? m_texts.text(UiText::NoConflicts)
                                     : m_texts.text(UiText::ConflictCount).arg(count);
    if (m_conflictsTitle->text() != title)
        m_conflictsTitle->setText(title);
    m_conflictList->conflictsChanged();
    renderMessage();
    showButton();
}

bool PreviewWindow::messageShows(int entry) const
{
    const QList<MessagePart> &parts = m_rendered->parts();
    return std::any_of(parts.cbegin(), parts.cend(),
        [entry](const MessagePart &part) { return part.entry == entry; });
}

void PreviewWindow::renderMessage()
{
    const QString text = m_message->text();
    QList<MessagePart> parts;
    if (m_codes)
        parts = m_codes->split(text, m_strict->isChecked());
    else if (!text.isEmpty())
        parts.append({ text, -1 }); // its pictures come with the codes
    m_rendered->setParts(&m_pack->Items, std::move(parts));
}

void PreviewWindow::showButton()
{
    const QString code = m_pack->ButtonSmiley.trimmed();
    const int entry = m_codes ? m_codes->entryOf(code) : -1;
    const QString path = entry >= 0 ? m_pack->Items.at(entry).Path : QString();
    if (m_buttonShown && code == m_buttonCode && entry == m_buttonEntry && path == m_buttonPath
        && m_codes)
        return;
    m_buttonCode = code;
    m_buttonEntry = entry;
    m_buttonPath = path;
    m_buttonShown = m_codes.has_value();
    m_pictures->setOnScreen(
        m_button, entry >= 0 ? QSet<QString> { m_buttonPath } : QSet<QString>());
    const QPixmap picture = entry >= 0 ? m_pictures->frame(m_buttonPath) : QPixmap();
    if (!m_codes) {
        m_button->clear();
        m_button->setToolTip(QString());
    } else if (code.isEmpty()) {
        m_button->setText(m_texts.text(UiText::ButtonNotSet));
        m_button->setToolTip(QString());
    } else if (!picture.isNull()) {
        m_button->setPixmap(picture);
        m_button->setToolTip(u"%1 - Smile № %2"_s.arg(code).arg(entry + 1));
    } else if (entry >= 0) {
        m_button->setText(
            m_texts.text(UiText::ButtonNoPicture).arg(code, QString::number(entry + 1)));
        m_button->setToolTip(QString());
    } else {
        m_button->setText(m_texts.text(UiText::ButtonNoSmiley).arg(code));
        m_button->setToolTip(QString());
    }
}

void PreviewWindow::buttonFrameChanged(const QString &path)
{
    if (!m_buttonPath.isEmpty() && path == m_buttonPath)
        m_button->setPixmap(m_pictures->frame(path));
}
