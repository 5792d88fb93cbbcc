// Stand-ins for the parts of the graphics layer that are not built yet: graphic objects and
// particles. No object or particle exists, every object wait ends at once. The serial-PDT
// players' headers are included, so callers keep one include.
#pragma once
#include <cstdint>

#include "core/services/mem.h"
#include "graphics/object/spdt.h"
#include "graphics/object/spdtcmd.h"
struct ScriptContext;
struct ScriptState;

// At a transition's end: the prepared objects replace the shown ones (none exists).
void ObjHandOver();

// Graphic objects and particles: none exists.
void ObjStepAll(int32_t instance);
void ObjComputeAll(int32_t instance, int32_t lowest, int32_t top, int32_t keepMode);
void ObjDrawLayer(int32_t instance, int32_t layer, int32_t lowest, int32_t top, int32_t keepMode);
void ObjCommitAll(int32_t instance, int32_t lowest, int32_t top, int32_t keepMode);
int32_t ObjAnyShown();
void PartStepAll();
int32_t PartAnyActive();
void PartComputeAll();
void PartDrawAll();
void PartCommitAll();

void ObjAnmWaitProc(int32_t a0, int32_t a1);

// Module handlers and module-33 families: no opcode is known.
void PartCmd(ScriptContext* context, ScriptState* state);
void ObjCmdDelete(ScriptContext* context, ScriptState* state, int32_t variant);
void ObjCmdAnm(ScriptContext* context, ScriptState* state, int32_t variant);
void ObjCmdAttr(ScriptContext* context, ScriptState* state, int32_t variant);

// What the system's start-up, initialisation, release and loading call: nothing is allocated or
// reloaded.
void ObjInitAll();
void ObjFreeAll();
void AnmClearSlots();
void AnmFreeSlots();
void AnmReloadSlots();
void PartInitGroups();
void PartFreeGroups();
