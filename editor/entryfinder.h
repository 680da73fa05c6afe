#pragma once

#include "editorcontext.h"

#include <QString>

class EventModel;

// Ctrl+F's find bar over the entries: typing shows the first entry from the current one on that
// holds the text, Enter and F3 the next one after it, round past the end.
class EntryFinder
{
public:
    EntryFinder(const EditorContext &context, EventModel &events);

    void open();
    // F3: opens the bar when closed; goes on from the current entry with the text it holds.
    void findNext();
    void typed(const QString &text);
    void close();

private:
    void findFrom(int start);

    EditorContext m_context;
    EventModel &m_events;
};
