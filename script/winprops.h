// The message-window property commands, opcodes 400-452 of the system command module: placement
// and requested position, frame and background of each of the 64 windows, the player's own frame
// and background choice, and the switches of the window boxes.
#pragma once
#include <cstdint>
#include "state/runstate.h"

// 1 when the opcode is one of the group's.
int32_t ScriptCmdWindowProps(ScriptState* state);
