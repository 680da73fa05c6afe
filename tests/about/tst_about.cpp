// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_about.h"
#include "linkbox.h"
#include "recordingurlopener.h"
#include "testhelpers.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QUrl MailTarget(u"mailto:grinwright@example.org"_s);
const QUrl SiteTarget(u"https://smiles.example.org"_s);

// Runs check while the window sits in its modal loop, then closes it with OK.
void whileShown(frm_About &about, const QString &caption, const std::function<void()> &check)
{
    bool ran = false;
    bool closed = false;
    QTimer::singleShot(0, &about, [&] {
        if (QTest::qWaitForWindowActive(&about))
            check();
        ran = true;
        if (about.isVisible())
            childNamed<QPushButton>(&about, u"cmd_OK"_s)->click();
        closed = !about.isVisible();
        if (!closed)
            about.done(QDialog::Rejected);
    });
    about.showModal(caption);
    QVERIFY(ran);
    QVERIFY2(closed, "OK left the window open");
}

QString colourName(const QColor &colour)
{
    if (colour == QColor(0, 0, 255))
        return u"blue"_s;
    if (colour == QColor(255, 0, 0))
        return u"red"_s;
    if (colour == QColor(0, 255, 0))
        return u"green"_s;
    return colour.name();
}

// The look the box holds: text colour, underline, pointer.
QString lookOf(const LinkBox *box)
{
    QString look = colourName(box->palette().color(QPalette::WindowText));
    if (box->font().underline())
        look += u" underlined"_s;
    if (box->cursor().shape() == Qt::PointingHandCursor)
        look += u" hand"_s;
    return look;
}

// The look a fresh paint of the box shows: the colour of its text pixels, and an underline
// when one row of them runs across most of the text.
QString paintedLook(LinkBox *box)
{
    const QImage image = box->grab().toImage();
    const QColor pure[] = { QColor(0, 0, 255), QColor(255, 0, 0), QColor(0, 255, 0) };
    int counts[3] = {};
    int longestRun = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int channels[3] = { pixel.blue(), pixel.red(), pixel.green() };
            int inked = -1;
            for (int c = 0; c < 3; ++c) {
                if (pixel.alpha() > 100 && channels[c] - channels[(c + 1) % 3] > 100
                    && channels[c] - channels[(c + 2) % 3] > 100)
                    inked = c;
            }
            if (inked >= 0)
                ++counts[inked];
            run = inked >= 0 ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
        }
    }
    const int most = int(std::max_element(std::begin(counts), std::end(counts)) - counts);
    QString look = counts[most] == 0 ? u"nothing"_s : colourName(pure[most]);
    if (longestRun >= 0.8 * box->fontMetrics().horizontalAdvance(box->text()))
        look += u" underlined"_s;
    return look;
}

// Plays "move:author press:left move:outside release:left" on the window as the window
// system would; presses and releases happen where the pointer is.
void play(frm_About &about, const QString &script)
{
    QWindow *window = about.windowHandle();
    auto *author = childNamed<LinkBox>(&about, u"pic_Link_BBRE"_s);
    auto *site = childNamed<LinkBox>(&about, u"pic_Link_Kb"_s);
    const QHash<QString, QPoint> places {
        { u"author"_s, author->mapTo(&about, author->rect().center()) },
        { u"author2"_s, author->mapTo(&about, author->rect().center() + QPoint(3, 0)) },
        { u"site"_s, site->mapTo(&about, site->rect().center()) },
        { u"outside"_s, QPoint(2, about.height() - 2) },
    };
    const QHash<QString, Qt::MouseButton> buttons {
        { u"left"_s, Qt::LeftButton },
        { u"right"_s, Qt::RightButton },
    };
    // Qt drops a move to where the pointer already is: start each script from a spot of
    // the window that no step uses.
    QPoint at(1, 1);
    QTest::mouseMove(window, at);
    for (const QString &step : script.split(u' ', Qt::SkipEmptyParts)) {
        const QString verb = step.section(u':', 0, 0);
        const QString what = step.section(u':', 1);
        if (verb == u"move") {
            QVERIFY2(places.contains(what), qPrintable(step));
            QVERIFY2(places.value(what) != at, qPrintable(step));
            at = places.value(what);
            QVERIFY(!about.childAt(at) || about.childAt(at) == author || about.childAt(at) == site);
            QTest::mouseMove(window, at);
        } else if (verb == u"press" || verb == u"release") {
            QVERIFY2(buttons.contains(what), qPrintable(step));
            if (verb == u"press")
                QTest::mousePress(window, buttons.value(what), {}, at);
            else
                QTest::mouseRelease(window, buttons.value(what), {}, at);
        } else {
            QFAIL(qPrintable(u"unknown step "_s + step));
        }
    }
}

// The colour of the painted pixel that stands farthest from the background: a stroke's core.
QColor inkOf(LinkBox *box)
{
    const QImage image = box->grab().toImage();
    const QColor background = box->palette().color(QPalette::Window);
    const auto distance = [&](const QColor &c) {
        return std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
            + std::abs(c.blue() - background.blue());
    };
    QColor ink = background;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (distance(image.pixelColor(x, y)) > distance(ink))
                ink = image.pixelColor(x, y);
    return ink;
}

bool textFits(const QWidget *widget, const QString &text, const QRect &room)
{
    const QFontMetrics metrics = widget->fontMetrics();
    return metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height();
}

} // namespace

class tst_About : public QObject
{
    Q_OBJECT

private slots:
    void language_data();
    void language();
    void links_data();
    void links();
    void reopeningShowsLinksAtRest();
    void onlyOkCloses();
    void keyboardReachesTheLinks();
    void linksTakeThePalettesLinkColour_data();
    void linksTakeThePalettesLinkColour();
    void layoutFitsTexts_data();
    void layoutFitsTexts();
};

void tst_About::language_data()
{
    QTest::addColumn<QString>("fileMenuCaption");
    QTest::addColumn<bool>("russian");

    QTest::newRow("built-in caption, as without Lang.ini") << u"Файл"_s << true;
    QTest::newRow("English Lang.ini") << u"File"_s << false;
    QTest::newRow("other letter case") << u"файл"_s << false;
    QTest::newRow("trailing blank") << u"Файл "_s << false;
    QTest::newRow("Lang.ini without the key") << QString() << false;
}

void tst_About::language()
{
    QFETCH(QString, fileMenuCaption);
    QFETCH(bool, russian);

    RecordingUrlOpener opener;
    frm_About about(&opener, nullptr);
    whileShown(about, fileMenuCaption, [&] {
        const QString title = russian ? QString(41, u' ') + u"О программе"_s
                                      : QString(38, u' ') + u"About programm"_s;
        QCOMPARE(about.windowTitle(), title);
        QCOMPARE(about.windowTitle().size(), 52);
        QCOMPARE(childNamed<QLabel>(&about, u"lbl_Info0"_s)->text(), u"Grinwright ver 1.0 "_s);
        QCOMPARE(childNamed<QLabel>(&about, u"lbl_Info1"_s)->text(),
            russian ? u"В программе использованы смайлы Tarvo"_s
                    : u"Thanks Tarvo for its Smiles"_s);
        QCOMPARE(childNamed<QLabel>(&about, u"lbl_Info2"_s)->text(),
            russian ? u"Программу написал"_s : u"The program has written by"_s);
    });
}

void tst_About::links_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("authorLook");
    QTest::addColumn<QString>("siteLook");
    QTest::addColumn<QList<QUrl>>("opened");

    const QString rest = u"blue"_s;
    const QString hover = u"red underlined hand"_s;
    const QString released = u"green underlined hand"_s;

    QTest::newRow("pointer enters") << u"move:author"_s << hover << rest << QList<QUrl>();
    QTest::newRow("pointer leaves")
        << u"move:author move:outside"_s << rest << rest << QList<QUrl>();
    QTest::newRow("left release on the author") << u"move:author press:left release:left"_s
                                                << released << rest << QList<QUrl> { MailTarget };
    QTest::newRow("left release on the site")
        << u"move:site press:left release:left"_s << rest << released << QList<QUrl> { SiteTarget };
    QTest::newRow("right release opens nothing")
        << u"move:site press:right release:right"_s << rest << released << QList<QUrl>();
    QTest::newRow("green stays after leaving")
        << u"move:author press:left release:left move:outside"_s << released << rest
        << QList<QUrl> { MailTarget };
    QTest::newRow("a move over it after a release")
        << u"move:author press:left release:left move:author2"_s << hover << rest
        << QList<QUrl> { MailTarget };
    QTest::newRow("press, move off, release elsewhere")
        << u"move:author press:left move:outside release:left"_s << rest << rest << QList<QUrl>();
    QTest::newRow("press, move off and back, release")
        << u"move:author press:left move:outside move:author release:left"_s << released << rest
        << QList<QUrl> { MailTarget };
    QTest::newRow("straight from one link to the other")
        << u"move:author move:site"_s << rest << hover << QList<QUrl>();
    QTest::newRow("drag from one link, release on the other")
        << u"move:author press:left move:site release:left"_s << rest << hover << QList<QUrl>();
}

void tst_About::links()
{
    QFETCH(QString, script);
    QFETCH(QString, authorLook);
    QFETCH(QString, siteLook);
    QFETCH(QList<QUrl>, opened);

    RecordingUrlOpener opener;
    frm_About about(&opener, nullptr);
    whileShown(about, u"Файл"_s, [&] {
        auto *author = childNamed<LinkBox>(&about, u"pic_Link_BBRE"_s);
        auto *site = childNamed<LinkBox>(&about, u"pic_Link_Kb"_s);
        play(about, script);
        QCOMPARE(lookOf(author), authorLook);
        QCOMPARE(lookOf(site), siteLook);
        // A repaint shows the look the state holds.
        QCOMPARE(paintedLook(author), authorLook.remove(u" hand"_s));
        QCOMPARE(paintedLook(site), siteLook.remove(u" hand"_s));
    });
    QCOMPARE(opener.opened, opened);
}

void tst_About::reopeningShowsLinksAtRest()
{
    RecordingUrlOpener opener;
    frm_About about(&opener, nullptr);
    whileShown(about, u"File"_s, [&] { play(about, u"move:site press:left release:left"_s); });
    whileShown(about, u"File"_s, [&] {
        auto *site = childNamed<LinkBox>(&about, u"pic_Link_Kb"_s);
        QCOMPARE(lookOf(site), u"blue"_s);
        QCOMPARE(paintedLook(site), u"blue"_s);
        play(about, u"move:site"_s);
        QCOMPARE(lookOf(site), u"red underlined hand"_s);
    });
    QCOMPARE(opener.opened, QList<QUrl> { SiteTarget });
}

void tst_About::onlyOkCloses()
{
    RecordingUrlOpener opener;
    frm_About about(&opener, nullptr);
    QCOMPARE(about.windowType(), Qt::Tool);
    QCOMPARE(about.windowFlags()
            & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint),
        Qt::WindowFlags());

    bool enterClosed = false;
    whileShown(about, u"Файл"_s, [&] {
        auto *ok = childNamed<QPushButton>(&about, u"cmd_OK"_s);
        QVERIFY(!ok->isDefault());
        QVERIFY(!ok->autoDefault());
        QVERIFY(ok->hasFocus());
        QTest::keyClick(ok, Qt::Key_Escape);
        QVERIFY(about.isVisible());
        about.close();
        QVERIFY(about.isVisible());
        QTest::keyClick(ok, Qt::Key_Return);
        enterClosed = !about.isVisible();
    });
    QVERIFY2(enterClosed, "Enter on the focused OK did not close the window");
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

// Tab goes from OK to the site link, the author link and back to OK, as the window was drawn;
// Enter or Space on a link opens it as a left click does.
void tst_About::keyboardReachesTheLinks()
{
    RecordingUrlOpener opener;
    frm_About about(&opener, nullptr);
    QStringList focused;
    whileShown(about, u"Файл"_s, [&] {
        auto *site = childNamed<LinkBox>(&about, u"pic_Link_Kb"_s);
        focused.append(QApplication::focusWidget()->objectName());
        for (const Qt::Key key : { Qt::Key_Tab, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Space,
                 Qt::Key_Tab, Qt::Key_Backtab }) {
            QTest::keyClick(QApplication::focusWidget(), key);
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
                focused.append(QApplication::focusWidget()->objectName());
        }
        QVERIFY(about.isVisible());
        QCOMPARE(lookOf(site), u"green"_s);
        QCOMPARE(site->accessibleName(), site->text());
        // A link with the focus says so.
        auto *author = childNamed<LinkBox>(&about, u"pic_Link_BBRE"_s);
        QVERIFY(author->hasFocus());
        const QImage focusedLook = author->grab().toImage();
        author->clearFocus();
        QVERIFY(author->grab().toImage() != focusedLook);
    });
    QCOMPARE(focused,
        QStringList({ u"cmd_OK"_s, u"pic_Link_Kb"_s, u"pic_Link_BBRE"_s, u"cmd_OK"_s,
            u"pic_Link_BBRE"_s }));
    QCOMPARE(opener.opened, QList<QUrl>({ SiteTarget, MailTarget }));
}

void tst_About::linksTakeThePalettesLinkColour_data()
{
    QTest::addColumn<bool>("whileShown");
    QTest::newRow("a dark palette from the start") << false;
    QTest::newRow("the palette changed while the window is open") << true;
}

// At rest a link is drawn in the palette's link colour, which a dark palette makes light; the
// hover look stays red.
void tst_About::linksTakeThePalettesLinkColour()
{
    QFETCH(bool, whileShown);
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    const QColor lightBlue(0x80, 0xc0, 0xff);
    dark.setColor(QPalette::Link, lightBlue);

    RecordingUrlOpener opener;
    frm_About about(&opener, nullptr);
    if (!whileShown)
        about.setPalette(dark);
    ::whileShown(about, u"File"_s, [&] {
        if (whileShown)
            about.setPalette(dark);
        auto *author = childNamed<LinkBox>(&about, u"pic_Link_BBRE"_s);
        QCOMPARE(author->palette().color(QPalette::WindowText), lightBlue);
        const QColor ink = inkOf(author);
        QVERIFY2(std::abs(ink.red() - lightBlue.red()) + std::abs(ink.green() - lightBlue.green())
                    + std::abs(ink.blue() - lightBlue.blue())
                < 40,
            qPrintable(ink.name()));
        play(about, u"move:author"_s);
        QCOMPARE(lookOf(author), u"red underlined hand"_s);
        play(about, u"move:outside"_s);
        QCOMPARE(author->palette().color(QPalette::WindowText), lightBlue);
    });
}

void tst_About::layoutFitsTexts_data()
{
    QTest::addColumn<QString>("fileMenuCaption");
    QTest::newRow("Russian") << u"Файл"_s;
    QTest::newRow("English") << u"File"_s;
}

void tst_About::layoutFitsTexts()
{
    QFETCH(QString, fileMenuCaption);

    RecordingUrlOpener opener;
    frm_About about(&opener, nullptr);
    whileShown(about, fileMenuCaption, [&] {
        QVERIFY(about.width() >= 333);
        QVERIFY(about.height() >= 212);
        QCOMPARE(about.minimumSize(), about.maximumSize());

        auto *logo = childNamed<QLabel>(&about, u"pic_Logo"_s);
        QCOMPARE(logo->pixmap().size(), QSize(180, 88));
        QCOMPARE(logo->size(), QSize(180, 88));

        const QStringList topDown { u"lbl_Info0"_s, u"lbl_Info2"_s, u"pic_Link_BBRE"_s,
            u"lbl_Info1"_s, u"pic_Link_Kb"_s, u"pic_Logo"_s, u"cmd_OK"_s };
        int above = 0;
        for (const QString &name : topDown) {
            const QWidget *control = childNamed<QWidget>(&about, name);
            const QRect place = control->geometry();
            QVERIFY2(about.rect().contains(place), qPrintable(name));
            QVERIFY2(place.top() >= above, qPrintable(name));
            above = place.bottom() + 1;
            QVERIFY2(
                std::abs(place.center().x() - about.rect().center().x()) <= 3, qPrintable(name));
        }

        for (const QString &name : { u"lbl_Info0"_s, u"lbl_Info1"_s, u"lbl_Info2"_s }) {
            const auto *label = childNamed<QLabel>(&about, name);
            QVERIFY2(
                textFits(label, label->text(), label->contentsRect()), qPrintable(label->text()));
        }
        for (const QString &name : { u"pic_Link_BBRE"_s, u"pic_Link_Kb"_s }) {
            const auto *link = childNamed<LinkBox>(&about, name);
            QVERIFY2(textFits(link, link->text(), link->rect()), qPrintable(link->text()));
        }
        auto *ok = childNamed<QPushButton>(&about, u"cmd_OK"_s);
        QStyleOptionButton option;
        option.initFrom(ok);
        option.text = ok->text();
        const QRect contents
            = ok->style()->subElementRect(QStyle::SE_PushButtonContents, &option, ok);
        QVERIFY(textFits(ok, ok->text(), contents));
    });
}

QTEST_MAIN(tst_About)
#include "tst_about.moc"
