// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

// One running editor per user. A later start asks the running one to open its file and ends;
// it starts in its own right when no running editor answers.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // True when this process is now the running editor. False only when a running editor
    // answered, having been handed fileName (empty: nothing to open).
    virtual bool claim(const QString &fileName) = 0;

signals:
    // A later start handed over this file, with its full path, and still waited for the answer.
    // Emitted from the event loop, never from inside the call that carried it.
    void fileHandedOver(const QString &fileName);
};
