// Command dispatch: decodes the header of the command at the code pointer into the shared command
// state (state/command.h), finds the module's row in the table of command modules
// (script/modules.h), takes the save point the row names for the opcode, ends the text output's
// pass where the row says so and calls the row's handler.
#pragma once
#include "state/runstate.h"
#include "state/saveblock.h"

void ScriptExecCommand(ScriptContext* context, ScriptState* state);
