// The play switches the script turns on and off while the game runs (skipping, automatic key-wait
// ends, cursors, windows closing around transitions and choices), the mouse commands and the
// skip-mode switches: opcodes 200-231 and 330-362 of the system command module.
#pragma once
#include <cstdint>
#include "state/runstate.h"

// 1 when the opcode is one of the group's.
int32_t ScriptCmdSwitches(ScriptState* state);
// Shows or hides the pointer and keeps the choice in the saved play settings.
void WinSetMouseDisp(int32_t show);
