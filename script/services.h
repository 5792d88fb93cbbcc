// The game services the script reaches through the system command module: the backlog, the read
// flags, the CALL stack, quitting, the system-command menu and its items, the snapshot kept at
// the previous choice and the names (opcodes 300-324 and 1200-1303).
#pragma once
#include <cstdint>
#include "state/runstate.h"
#include "state/saveblock.h"

// 1 when the opcode is one of the group's.
int32_t ScriptCmdServices(ScriptContext* context, ScriptState* state);
