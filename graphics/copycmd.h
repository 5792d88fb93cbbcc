// The module-33 commands that copy a rectangle between script banks (plainly, with the source's
// alpha, with it in blend mode 3, or through a mask bank straight or inverted) and that paint a
// rectangle of a bank in one colour, as an outline or filled, optionally through a mask bank.
// Each draws at once and records every value its primitive received. Main thread only.
#pragma once

struct ScriptContext;
struct ScriptState;

void GrpCmdCopy(ScriptContext* context, ScriptState* state);
void GrpCmdFill(ScriptContext* context, ScriptState* state);
