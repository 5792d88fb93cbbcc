// The player-interface services the system command module drives: the CG table's seen flags,
// the click-area map and the text-input boxes laid over the screen (opcodes 1500-1711).
#pragma once
#include <cstdint>
#include "state/runstate.h"

// 1 when the opcode is one of the group's.
int32_t ScriptCmdInterface(ScriptState* state);
