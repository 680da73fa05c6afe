#pragma once

#include "../messagebox.h"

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

    QStringList texts() const
    {
        QStringList result;
        for (const Shown &s : shown)
            result.append(s.text);
        return result;
    }

    QList<Shown> shown;
};
