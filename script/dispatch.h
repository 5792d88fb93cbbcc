// Command dispatch: decodes the header of the command at the code pointer into the shared command
// state (state/command.h), takes the save points some commands take before they run, and calls
// the handler of the module's row in the table of command modules (script/modules.h).
#pragma once
#include "state/runstate.h"
#include "state/saveblock.h"

void ScriptExecCommand(ScriptContext* context, ScriptState* state);
