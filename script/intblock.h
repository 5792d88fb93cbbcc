// The integer block command module, module 11 of the function commands: runs of integer
// variables filled from a list or with one value, copied (also with steps), gathered from single
// variables, and summed. A run starts at a variable and stays in its kind; indexes the kind does
// not have read 0 and write nothing. Modules 5 to 9 hold no command.
#pragma once
#include <cstdint>
#include "state/runstate.h"
#include "state/saveblock.h"

constexpr int32_t kIntBlockCopyMax = 2000;  // values one copy moves

void ScriptCmdIntBlock(ScriptContext* context, ScriptState* state);
// Modules 5 to 9: every opcode is unhandled; nothing is read.
void ScriptCmdEmpty(ScriptContext* context, ScriptState* state);
