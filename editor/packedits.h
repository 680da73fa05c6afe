// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "entryrow.h"
#include "headerfield.h"
#include "smileitem.h"

#include <QList>
#include <QObject>

struct SmilePack;

// What the steps of the history do to the pack, and the news of it: the list, the boxes and
// the preview follow the signals, so that a step touches the pack alone. The entry count and
// the current entry change here alone, so that a step and its undo keep them true.
class PackEdits : public QObject
{
    Q_OBJECT

public:
    PackEdits(SmilePack &pack, QObject *parent);

    void putHeader(HeaderField field, const QString &value);
    // The whole value, where it came from included: undoing back gives back the line as read.
    // The entry is current afterwards.
    void putEntry(int index, const SmileItem &item);
    // The last of the entries inserted becomes current.
    void insertEntries(int first, const QList<SmileItem> &items, const QList<EntryRow> &rows);
    void removeEntries(int first, int count, int thenCurrent);
    // The moved entry is current afterwards.
    void moveEntry(int from, int to);

signals:
    void headerChanged(HeaderField field);
    // The entry at index took another value, its hidden flag among what changed or not.
    void entryChanged(int index, bool hiddenChanged);
    void entriesInserted(int first, const QList<EntryRow> &rows);
    void entriesRemoved(int first, int count);
    // The moved entry is current at to already; when it was not the current one before,
    // currentChanged follows.
    void entryMoved(int from, int to);
    // Another entry became current, to be shown as selecting its row would.
    void currentChanged(int index);
    // Entries came, went or moved: more than one entry's value changed.
    void entriesRearranged();

private:
    void makeCurrent(int index);

    SmilePack &m_pack;
};
