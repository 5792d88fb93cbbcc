// The message-window command module (control module 3): page and click waits, new pages, window
// clears and closes, text colour and size, the current window, the text cursor and the faces.
#pragma once
#include <cstdint>

struct ScriptContext;
struct ScriptState;

void MwCommand(ScriptContext* context, ScriptState* state);
// The save point a command of the module takes before it runs (state/command.h): the pause and
// page waits take the wait's.
int32_t MwCmdSavePointOf(int32_t opcode);
