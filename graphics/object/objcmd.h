// The script's object, animation and particle command modules: modules 60 to 64 (object
// deletion), 70 to 74 (object loading and animation control), 80 to 85 (position, opacity,
// layer and hand-over flag) and 120 (particles); the serial-PDT module 34 is spdtcmd.h's. Each
// family's handler is passed the object instance its module works on. No command blocks: a wait
// sets process 3000 or 4000.
//
// A form that takes no arguments does nothing; when an argument list follows it nevertheless, the
// script halts as at an unknown command, so the list's bytes never run as statements and no form
// acts on the argument records another command left behind.
#pragma once
#include <cstdint>

struct ScriptContext;
struct ScriptState;

void ObjCmdDelete(ScriptContext* context, ScriptState* state, int32_t instance);
void ObjCmdAnm(ScriptContext* context, ScriptState* state, int32_t instance);
void ObjCmdAttr(ScriptContext* context, ScriptState* state, int32_t instance);
void PartCmd(ScriptContext* context, ScriptState* state);

// The handling of a form that takes no arguments: nothing, or a halt when a list follows it.
void ObjCmdNoArguments(const ScriptState* state);
