// The save group of the system command module: slot queries (opcodes 1400-1420), saving, loading
// and save points (3000-3503).
#pragma once
#include "state/runstate.h"
#include "state/saveblock.h"

void ScriptCmdSystemSave(ScriptContext* context, ScriptState* state);
