// SPDX-License-Identifier: GPL-3.0-or-later
#include "smileyshortcuts.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

SmileyShortcuts::SmileyShortcuts(QMenu *smileyMenu, QObject *parent)
    : QObject(parent)
    , m_menu(smileyMenu)
{ }

bool SmileyShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && m_menu->isEnabled()) {
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        for (const QAction *action : m_menu->actions()) {
            if (action->shortcuts().contains(pressed)) {
                // Leaving the override unaccepted lets the menu's shortcut run.
                event->ignore();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
