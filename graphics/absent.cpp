/*
 * Gives the calls for graphic objects and particles bodies that do nothing, answer 0 or, for the
 * script commands, raise gCmdUnhandled, so callers run unchanged on an empty scene.
 */
#include "graphics/absent.h"

#include "script/command.h"
#include "script/proc.h"

void ObjHandOver() {}

void ObjStepAll(int32_t) {}
void ObjComputeAll(int32_t, int32_t, int32_t, int32_t) {}
void ObjDrawLayer(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void ObjCommitAll(int32_t, int32_t, int32_t, int32_t) {}
int32_t ObjAnyShown() { return 0; }
void PartStepAll() {}
int32_t PartAnyActive() { return 0; }
void PartComputeAll() {}
void PartDrawAll() {}
void PartCommitAll() {}

// Popping here is what ends the wait; an empty body would leave this entry on the process stack.
void ObjAnmWaitProc(int32_t, int32_t) { ProcPop(); }
void PartCmd(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void ObjCmdDelete(ScriptContext*, ScriptState*, int32_t) { gCmdUnhandled = 1; }
void ObjCmdAnm(ScriptContext*, ScriptState*, int32_t) { gCmdUnhandled = 1; }
void ObjCmdAttr(ScriptContext*, ScriptState*, int32_t) { gCmdUnhandled = 1; }

void ObjInitAll() {}
void ObjFreeAll() {}
void AnmClearSlots() {}
void AnmFreeSlots() {}
void AnmReloadSlots() {}
void PartInitGroups() {}
void PartFreeGroups() {}
