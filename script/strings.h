// The string command module, module 10 of the function commands: assignment, clearing and
// appending of the 2000 string variables, lengths and comparison, parts of a text counted in
// characters (a two-byte Shift-JIS character counts once), half-width and full-width forms, case,
// number formatting and parsing, and PRINT, which puts a text or a number into the text stream.
#pragma once
#include <cstdint>
#include "state/runstate.h"
#include "state/saveblock.h"

constexpr int32_t kStrNumberWidthMax = 200;  // widest number field a format command makes

void ScriptCmdString(ScriptContext* context, ScriptState* state);
// The save point a command of the module takes before it runs (state/command.h): PRINT takes
// the print's.
int32_t ScriptStringSavePointOf(int32_t opcode);

// The decimal digits of abs(value) (1 for 0 to 9), or minWidth when that is larger. The most
// negative number, whose absolute value does not exist in 32 bits, counts as 1 digit.
int32_t ScriptCountDigits(int32_t value, int32_t minWidth);
