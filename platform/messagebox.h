// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// Message boxes titled with the program's name: a message with an OK button only, a
// question with three answers, or a choice of one name from a list.
class MessageBox
{
public:
    enum class Icon { None, Information };
    enum class Answer { Save, Discard, Cancel };

    // The question's text and its three buttons' texts; no Discard button when its text is
    // empty.
    struct Question
    {
        QString text;
        QString save;
        QString discard;
        QString cancel;
    };

    virtual ~MessageBox() = default;
    virtual void show(QWidget *parent, const QString &text, Icon icon) = 0;
    // Escape and the window's close button answer Cancel.
    virtual Answer ask(QWidget *parent, const Question &question) = 0;
    // The index of the item chosen under text, the first one proposed; nullopt when cancelled.
    virtual std::optional<int> choose(
        QWidget *parent, const QString &text, const QStringList &items)
        = 0;
};
