// The script's object, animation and particle command modules: modules 60 to 64 (object
// deletion), 70 to 74 (object loading and animation control), 80 to 85 (position, opacity,
// layer and hand-over flag) and 120 (particles); the serial-PDT module 34 is spdtcmd.h's. Each
// family's handler is passed, from its module's row, the object instance the module works on and
// the form of the family the module is. No command blocks: a wait sets process 3000 or 4000.
//
// A form that takes no arguments does nothing; when an argument list follows it nevertheless, the
// script halts as at an unknown command, so the list's bytes never run as statements and no form
// acts on the argument records another command left behind.
#pragma once
#include <cstdint>

struct ScriptContext;
struct ScriptState;

// The forms of the three families.
constexpr int32_t kObjDeleteBoth = 0;  // 60: ops 0 and 100 delete from both instances
constexpr int32_t kObjDeleteOne = 1;   // 61, 62: from the module's instance
constexpr int32_t kObjDeleteNone = 2;  // 63, 64: ops 0 and 100 take no arguments
constexpr int32_t kObjAnmControl = 0;  // 70: ops 1000 to 1009 take no arguments
constexpr int32_t kObjAnmLoad = 1;     // 71, 72: ops 1000 to 1009 load the object first
constexpr int32_t kObjAnmStart = 2;    // 73, 74: ops 1000 to 1009 start on the loaded object
constexpr int32_t kObjAttrLayer = 0;   // 80: ops 1010 and 1011, the layer and hand-over flag
constexpr int32_t kObjAttrSet = 1;     // 81, 82: ops 1000 to 1003 set position, x, y, opacity
constexpr int32_t kObjAttrNone = 2;    // 83: every op takes no arguments
constexpr int32_t kObjAttrGet = 3;     // 84, 85: ops 1000 to 1003 read them

void ObjCmdDelete(ScriptContext* context, ScriptState* state, int32_t instance, int32_t form);
void ObjCmdAnm(ScriptContext* context, ScriptState* state, int32_t instance, int32_t form);
void ObjCmdAttr(ScriptContext* context, ScriptState* state, int32_t instance, int32_t form);
void PartCmd(ScriptContext* context, ScriptState* state);

// The handling of a form that takes no arguments: nothing, or a halt when a list follows it.
void ObjCmdNoArguments(const ScriptState* state);
