// The message-window command module (control module 3): page and click waits, new pages, window
// clears and closes, text colour and size, the current window, the text cursor and the faces.
#pragma once

struct ScriptContext;
struct ScriptState;

void MwCommand(ScriptContext* context, ScriptState* state);
