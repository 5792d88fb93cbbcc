#include "script/absent.h"

#include "script/command.h"
#include "script/proc.h"

void ScriptCmdSystem(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void ScriptCmdString(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void ScriptCmdIntBlock(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
