#pragma once

#include <QString>

class QWidget;

// Message boxes titled with the program's name, with an OK button only.
class MessageBox
{
public:
    enum class Icon { None, Information };

    virtual ~MessageBox() = default;
    virtual void show(QWidget *parent, const QString &text, Icon icon) = 0;
};
