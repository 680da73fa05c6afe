// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class LinkBox;
class QLabel;
class QPushButton;
class UrlOpener;

// The About window: product line, credits, the author and site links, the logo and OK.
// The main window creates it once and shows it again for every About command.
class frm_About : public QDialog
{
    Q_OBJECT

public:
    frm_About(UrlOpener *urlOpener, QWidget *parent);

    // Loads the texts in the language that the File menu's caption shows, then runs modally.
    void showModal(const QString &fileMenuCaption);

    void RunBrowser(const QUrl &strURL);

    // Neither Esc nor the window system closes the window; only OK does.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Load(const QString &fileMenuCaption);
    void fitLayout();

    UrlOpener *const m_urlOpener;
    // One flag for both links; kept from one showing to the next.
    bool bLinkHover = false;

    QLabel *const m_info0;
    QLabel *const m_info2;
    LinkBox *const m_linkAuthor;
    QLabel *const m_info1;
    LinkBox *const m_linkSite;
    QLabel *const m_logo;
    QPushButton *const m_ok;
};
