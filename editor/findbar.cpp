// SPDX-License-Identifier: GPL-3.0-or-later
#include "findbar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

FindBar::FindBar(QWidget *parent)
    : QWidget(parent)
    , m_box(new QLineEdit(this))
    , m_status(new QLabel(this))
{
    m_box->setObjectName(u"txt_Find"_s);
    m_box->setClearButtonEnabled(true);
    m_status->setObjectName(u"lbl_FindStatus"_s);
    // The caption may come from Lang.ini: never read as markup.
    m_status->setTextFormat(Qt::PlainText);
    // Its room stays when it hides, so that the box keeps its width as it comes and goes.
    QSizePolicy keepsRoom = m_status->sizePolicy();
    keepsRoom.setRetainSizeWhenHidden(true);
    m_status->setSizePolicy(keepsRoom);
    m_status->hide();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(4);
    row->addWidget(m_box, 1);
    row->addWidget(m_status);
    connect(m_box, &QLineEdit::textEdited, this, &FindBar::typed);
    connect(m_box, &QLineEdit::returnPressed, this, &FindBar::nextWanted);
}

QString FindBar::text() const
{
    return m_box->text();
}

void FindBar::setTexts(const QString &placeholder, const QString &notFound)
{
    m_box->setPlaceholderText(placeholder);
    m_box->setAccessibleName(placeholder);
    m_status->setText(notFound);
}

void FindBar::setNotFound(bool notFound)
{
    m_status->setVisible(notFound);
}

void FindBar::keyPressEvent(QKeyEvent *event)
{
    // The box leaves Escape to its parent.
    if (event->key() == Qt::Key_Escape) {
        emit closeWanted();
        return;
    }
    QWidget::keyPressEvent(event);
}
