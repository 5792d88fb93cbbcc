// Arithmetic the expressions lack, the local date and time, and small queries of the running
// system: opcodes 1000-1131, 2001 and 2003 of the system command module. Every result goes to the
// store register or to the variables the command names; all arithmetic is signed 32-bit with
// sums and products wrapping.
#pragma once
#include <cstdint>
#include "state/runstate.h"
#include "state/saveblock.h"

// 1 when the opcode is one of the group's.
int32_t ScriptCmdArith(ScriptContext* context, ScriptState* state);

// The name of the last background picture (20 bytes in the saved game, which a damaged save may
// leave without a NUL) as a text of at most 19 bytes.
void ScriptGetLastBgName(char out[20]);
// Stores at most 19 bytes of whole characters. A name that could not be a plain file name is
// refused with a warning and the old name kept.
void ScriptSetLastBgName(const char* name);
// Warns that a script named a file with a path in it; 1 when the name is plain.
int32_t ScriptCheckFileName(const char* name);

// The computations behind opcodes 1000-1009.
int32_t ScriptRandomUpTo(int32_t n);
int32_t ScriptRandomBetween(int32_t a, int32_t b);
int32_t ScriptPercent(int32_t part, int32_t whole);
int32_t ScriptPower(int32_t v, int32_t e);
int32_t ScriptDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t ScriptDirection(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
