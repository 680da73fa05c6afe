#pragma once

#include <QObject>

class QMenu;

// A focused line edit takes Ctrl+A and Ctrl+D for itself; installed on the text boxes, this
// leaves them to the Smileys menu while that menu is enabled.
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
