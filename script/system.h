// The system command module, module 4 of the function commands: the script's interface to waits,
// input, timers and counters, play switches, message-window properties, arithmetic and the date,
// game services, CG flags, click areas and text-input boxes, save slots and saving. One handler
// takes every module-4 command and hands it to the group its opcode belongs to. The conventions
// all groups share: an opcode no group knows sets gCmdUnhandled; a known opcode in a form its
// group does not list reads nothing and changes nothing; numbers that index a fixed table must
// lie inside it or the command does nothing; durations below 0 count as 0.
#pragma once
#include <cstdint>
#include "state/runstate.h"
#include "state/saveblock.h"

void ScriptCmdSystem(ScriptContext* context, ScriptState* state);

// The save title, the waits and the input queries (opcodes 0, 100-102 and 130-152). 1 when the
// opcode is one of the group's, whatever its form.
int32_t ScriptCmdSysWaits(ScriptContext* context, ScriptState* state);
