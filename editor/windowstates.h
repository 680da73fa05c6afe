#pragma once

#include "editorcontext.h"

class EventModel;

// The window's two states, no pack and pack open, and its caption.
class WindowStates
{
public:
    WindowStates(const EditorContext &context, EventModel &events);

    // False (and nothing done but the row check) when the list has no row 0: the caller
    // reports 380.
    bool ShowPack();
    void HidePack();
    // The menu and its entry on the menu bar: a disabled menu also stops its items' shortcuts.
    void enableSmileyMenu(bool enabled);
    void setPackCaption();

private:
    EditorContext m_context;
    EventModel &m_events;
};
