// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_about.h"

#include "aboutinfo.h"
#include "captions.h"
#include "linkbox.h"
#include "urlopener.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct AboutTexts
{
    QString caption;
    QString info0;
    QString info1;
    QString info2;
};

// The blanks push the caption towards the middle of the title bar.
const AboutTexts RussianTexts {
    QString(41, u' ') + u"О программе"_s,
    u"Grinwright ver 1.0 "_s,
    u"В программе использованы смайлы Tarvo"_s,
    u"Программу написал"_s,
};
const AboutTexts EnglishTexts {
    QString(38, u' ') + u"About programm"_s,
    u"Grinwright ver 1.0 "_s,
    u"Thanks Tarvo for its Smiles"_s,
    u"The program has written by"_s,
};

// The window as drawn, in pixels at 96 dpi.
constexpr QSize ClientSize(333, 212);
constexpr int SideMargin = 4;

QLabel *makeLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

LinkBox *makeLink(const QString &name, QStringView text, bool &hoverFlag, QWidget *parent)
{
    auto *link = new LinkBox(text.toString(), hoverFlag, parent);
    link->setObjectName(name);
    return link;
}

QSize textSize(const QWidget *widget, const QString &text)
{
    const QFontMetrics metrics = widget->fontMetrics();
    return { metrics.horizontalAdvance(text), metrics.height() };
}

// Room the button's caption needs inside the button's frame and margins.
QSize buttonSize(const QPushButton *button)
{
    const QStyle *style = button->style();
    QStyleOptionButton option;
    option.initFrom(button);
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
    return textSize(button, button->text()) + QSize(2 * (frame + margin), 2 * frame);
}

} // namespace

frm_About::frm_About(UrlOpener *urlOpener, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_urlOpener(urlOpener)
    , m_info0(makeLabel(u"lbl_Info0"_s, this))
    , m_info2(makeLabel(u"lbl_Info2"_s, this))
    , m_linkAuthor(makeLink(u"pic_Link_BBRE"_s, AboutInfo::Author, bLinkHover, this))
    , m_info1(makeLabel(u"lbl_Info1"_s, this))
    , m_linkSite(makeLink(u"pic_Link_Kb"_s, AboutInfo::Site, bLinkHover, this))
    , m_logo(new QLabel(this))
    , m_ok(new QPushButton(u"OK"_s, this))
{
    setObjectName(u"frm_About"_s);
    setWindowTitle(RussianTexts.caption);

    m_logo->setObjectName(u"pic_Logo"_s);
    m_logo->setPixmap(QPixmap(u":/assets/logo.png"_s));

    m_ok->setObjectName(u"cmd_OK"_s);
    m_ok->setAutoDefault(false);
    m_ok->setDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    connect(
        m_linkAuthor, &LinkBox::activated, this, [this] { RunBrowser(AboutInfo::mailTarget()); });
    connect(m_linkSite, &LinkBox::activated, this, [this] { RunBrowser(AboutInfo::siteTarget()); });
    // The order the window was drawn with: OK, then the site link, then the author link.
    setTabOrder(m_ok, m_linkSite);
    setTabOrder(m_linkSite, m_linkAuthor);

    fitLayout();
}

void frm_About::showModal(const QString &fileMenuCaption)
{
    Load(fileMenuCaption);
    exec();
}

void frm_About::RunBrowser(const QUrl &strURL)
{
    m_urlOpener->open(strURL);
}

void frm_About::reject() { }

void frm_About::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // OK is no default button: Enter counts only while OK has the focus.
        if (m_ok->hasFocus())
            m_ok->click();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void frm_About::Load(const QString &fileMenuCaption)
{
    const AboutTexts &texts = isRussianInterface(fileMenuCaption) ? RussianTexts : EnglishTexts;
    setWindowTitle(texts.caption);
    m_info0->setText(texts.info0);
    m_info1->setText(texts.info1);
    m_info2->setText(texts.info2);
    m_linkSite->reset();
    m_linkAuthor->reset();
    fitLayout();
    // The first control of the order that takes the focus; the logo before it takes none.
    m_ok->setFocus();
}

// Places the controls as drawn; a control whose text needs more room grows about its own
// centre (and the window with it when it must), one that needs more height moves the rows
// below it down.
void frm_About::fitLayout()
{
    struct Place
    {
        QWidget *widget;
        QRect drawn;
        QSize needed;
    };
    std::vector<Place> places {
        { m_info0, { 4, 4, 325, 13 }, textSize(m_info0, m_info0->text()) },
        { m_info2, { 114, 20, 104, 13 }, textSize(m_info2, m_info2->text()) },
        { m_linkAuthor, { 96, 38, 137, 13 }, m_linkAuthor->sizeHint() },
        { m_info1, { 54, 58, 224, 13 }, textSize(m_info1, m_info1->text()) },
        { m_linkSite, { 112, 74, 105, 13 }, m_linkSite->sizeHint() },
        { m_logo, { 78, 92, 180, 88 }, m_logo->pixmap().deviceIndependentSize().toSize() },
        { m_ok, { 122, 188, 91, 21 }, buttonSize(m_ok) },
    };

    int widest = 0;
    for (const Place &place : places)
        widest = std::max({ widest, place.drawn.width(), place.needed.width() });
    const int clientWidth = std::max(ClientSize.width(), widest + 2 * SideMargin);
    const int shiftRight = (clientWidth - ClientSize.width()) / 2;

    int shiftDown = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Place &place = places[i];
        const int width = std::max(place.drawn.width(), place.needed.width());
        const int height = std::max(place.drawn.height(), place.needed.height());
        const int centre = place.drawn.left() + place.drawn.width() / 2 + shiftRight;
        place.widget->setGeometry(centre - width / 2, place.drawn.top() + shiftDown, width, height);

        const int nextTop = i + 1 < places.size() ? places[i + 1].drawn.top() : ClientSize.height();
        const int room = nextTop - place.drawn.bottom() - 1;
        shiftDown += std::max(0, height - place.drawn.height() - room);
    }
    setFixedSize(clientWidth, ClientSize.height() + shiftDown);
}
