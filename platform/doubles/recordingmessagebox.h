// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "messagebox.h"

#include <QList>

class RecordingMessageBox final : public MessageBox
{
public:
    struct Shown
    {
        QString text;
        Icon icon = Icon::None;
    };

    void show(QWidget *, const QString &text, Icon icon) override { shown.append({ text, icon }); }

    // Answers the scripted answers in turn; Cancel, as Escape would, once they run out.
    Answer ask(QWidget *, const Question &question) override
    {
        asked.append(question);
        return answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
    }

    struct Choice
    {
        QString text;
        QStringList items;
    };
    // Answers the scripted picks in turn (an index; -1 or none left: a cancel).
    std::optional<int> choose(QWidget *, const QString &text, const QStringList &items) override
    {
        choices.append({ text, items });
        const int pick = picks.isEmpty() ? -1 : picks.takeFirst();
        return pick < 0 || pick >= items.size() ? std::nullopt : std::optional<int>(pick);
    }

    QStringList texts() const
    {
        QStringList result;
        for (const Shown &s : shown)
            result.append(s.text);
        return result;
    }

    QList<Shown> shown;
    QList<Question> asked;
    QList<Answer> answers;
    QList<Choice> choices;
    QList<int> picks;
};
