// Function module 34: the script's serial-PDT commands. Ops 2000 to 2053 finish, wait for, query,
// pause and resume players, mark them transient and append frames to a prepared player; every
// other opcode T H K U (T the bank, H how it starts, K frames at a point, stretched or scrolled,
// U the load type and the end rule) sets a player up. Main thread only.
#pragma once

struct ScriptContext;
struct ScriptState;

void SpdtCmd(ScriptContext* context, ScriptState* state);
