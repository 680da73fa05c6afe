// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QMenu;

// A focused line edit takes Ctrl+A, Ctrl+D and its own undo keys for itself; installed on the
// text boxes, this leaves every shortcut of the Smileys menu to the menu while it is enabled,
// so that there is one history, not one per box.
class SmileyShortcuts : public QObject
{
    Q_OBJECT

public:
    SmileyShortcuts(QMenu *smileyMenu, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMenu *const m_menu;
};
