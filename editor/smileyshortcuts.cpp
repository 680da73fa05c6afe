#include "smileyshortcuts.h"

#include <QKeyEvent>
#include <QMenu>

SmileyShortcuts::SmileyShortcuts(QMenu *smileyMenu, QObject *parent)
    : QObject(parent)
    , m_menu(smileyMenu)
{ }

bool SmileyShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && m_menu->isEnabled()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::ControlModifier
            && (key->key() == Qt::Key_A || key->key() == Qt::Key_D)) {
            // Leaving the override unaccepted lets the menu's shortcut run.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
