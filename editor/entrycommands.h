#pragma once

#include "editorcontext.h"

class EditHistory;
class EventModel;

// The commands on entries: Add, Delete and the picture picker of the current entry.
class EntryCommands
{
public:
    EntryCommands(const EditorContext &context, EventModel &events, EditHistory &history);

    void addSmile();
    void deleteSmile();
    void pickPicture();

private:
    bool smileyMenuEnabled() const;

    EditorContext m_context;
    EventModel &m_events;
    EditHistory &m_history;
};
