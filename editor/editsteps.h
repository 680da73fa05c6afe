// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "entryrowmodel.h"
#include "headerfield.h"
#include "smileitem.h"

#include <QList>
#include <QUndoCommand>
#include <optional>

class PackEdits;

// The steps of the history. Each one's redo() makes its edit and undo() takes it back; a
// command builds the step and pushes it, and the push makes the edit.

// item with field set to text, marked changed, so that a save rewrites its line.
SmileItem editedItem(SmileItem item, EntryField field, const QString &text);
// The entry Add and New make: Value "0" and the codes "=)", marked changed.
SmileItem newEntry();

class HeaderStep : public QUndoCommand
{
public:
    HeaderStep(PackEdits &edits, HeaderField field, const QString &before, const QString &after);

    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;
    void undo() override;
    void redo() override;

private:
    PackEdits &m_edits;
    const HeaderField m_field;
    const QString m_before;
    QString m_after;
};

class EntryStep : public QUndoCommand
{
public:
    // typed: the field typed into, which later typing into the same box of the entry joins.
    EntryStep(PackEdits &edits, int index, const SmileItem &before, const SmileItem &after,
        std::optional<EntryField> typed = std::nullopt);
    // A key typed into field of entry index, now showing text. last: the step before, which
    // the run it began may join.
    static EntryStep *typed(PackEdits &edits, const QUndoCommand *last, int index,
        const SmileItem &current, EntryField field, const QString &text);

    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;
    void undo() override;
    void redo() override;

private:
    PackEdits &m_edits;
    const int m_index;
    const SmileItem m_before;
    SmileItem m_after;
    const std::optional<EntryField> m_typed;
};

// Entries inserted at first (Add, pictures added), taken out again by undo; the entry current
// before comes back.
class InsertStep : public QUndoCommand
{
public:
    InsertStep(PackEdits &edits, int first, const QList<SmileItem> &items,
        const QList<EntryRow> &rows, int previousIndex);

    void undo() override;
    void redo() override;

private:
    PackEdits &m_edits;
    const int m_first;
    const QList<SmileItem> m_items;
    const QList<EntryRow> m_rows;
    const int m_previousIndex;
};

// One entry and its row taken out (Delete); the entry before it becomes current.
class RemoveStep : public QUndoCommand
{
public:
    RemoveStep(PackEdits &edits, int index, const SmileItem &item, const EntryRow &row);

    void undo() override;
    void redo() override;

private:
    PackEdits &m_edits;
    const int m_index;
    const SmileItem m_item;
    const EntryRow m_row;
};

class MoveStep : public QUndoCommand
{
public:
    MoveStep(PackEdits &edits, int from, int to);

    void undo() override;
    void redo() override;

private:
    PackEdits &m_edits;
    const int m_from;
    const int m_to;
};
