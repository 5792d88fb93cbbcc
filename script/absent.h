// Stand-ins for the parts of the interpreter's own subsystem that are not built yet: the system,
// string and integer-block command modules, which know no opcode.
#pragma once
#include <cstdint>
#include "script/saveblock.h"

struct ScriptState;

void ScriptCmdSystem(ScriptContext* context, ScriptState* state);
void ScriptCmdString(ScriptContext* context, ScriptState* state);
void ScriptCmdIntBlock(ScriptContext* context, ScriptState* state);
