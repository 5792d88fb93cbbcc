/*
 * Turns the script's object, animation and particle ops into calls on the object and particle
 * functions. A handler picks its case by gCmdOpcode and, where it has one, the form its module
 * passes; ScriptReadCmdArgs must fill the argument record before any number or text is taken out
 * of it. Answers go back through gStore or, for a position, into the script's own variables. An op
 * outside a handler's ranges sets gCmdUnhandled, and the wait ops only set ProcObjAnmWait and
 * return.
 */
#include "graphics/object/objcmd.h"

#include "graphics/bank.h"
#include "graphics/object/anm.h"
#include "graphics/object/object.h"
#include "graphics/object/particle.h"
#include "state/cmdargs.h"
#include "state/code.h"
#include "state/proc.h"

namespace {

// Reads the one number of a one-argument form (object, player or group).
int32_t ReadNumber(ScriptState* state) {
  ScriptReadCmdArgs(state, "$");
  return ScriptArgInt(0);
}

// The play mode of ops 1001 to 1009 (1000 shows a still frame).
int32_t ModeOfOp(int32_t op) {
  // Indexed by op minus 1000 with no range check, so callers must pass 1000 to 1009. Ops 1006 and
  // 1007 repeat the modes of 1003 and 1005; LoadOrStart adds a wait to them.
  static const int32_t kModes[] = {kAnmStill,        kAnmLoop,       kAnmLoopSet, kAnmOnce,
                                   kAnmOnceThenLoop, kAnmOnceRemove, kAnmOnce,    kAnmOnceRemove,
                                   kAnmBlink,        kAnmLipSync};
  return kModes[op - 1000];
}

// Ops 1000 to 1009: load (modules 71, 72) or start on the loaded object (73, 74).
void LoadOrStart(ScriptState* state, int32_t instance, int32_t form) {
  const int32_t op = gCmdOpcode;
  const bool load = form == kObjAnmLoad;
  if (form == kObjAnmControl || (load && gCmdOverload != 0 && gCmdOverload != 1)) {
    ObjCmdNoArguments(state);
    return;
  }
  // The name sits between object and number when loading, so the number is argument 2 there and
  // argument 1 otherwise. Overload 1 appends x and y as arguments 3 and 4.
  ScriptReadCmdArgs(state, !load ? "$$" : gCmdOverload == 0 ? "$S$" : "$S$$$");
  const int32_t object = ScriptArgInt(0);
  const int32_t number = ScriptArgInt(load ? 2 : 1);
  // Loading comes first: ObjCreate empties the instance, and the start calls below do nothing
  // unless it then holds an ANM.
  if (load) ObjCreate(object, instance, ScriptArgText(1));
  if (op == 1000)
    ObjAnmShowFrame(object, instance, number);
  else
    ObjAnmStart(object, instance, number, ModeOfOp(op));
  // Set after ObjCreate, which resets the display record and would wipe the position.
  if (load && gCmdOverload == 1) ObjSetPos(object, instance, ScriptArgInt(3), ScriptArgInt(4));
  // Both modes count as playing in ObjAnmIsPlaying, so the wait lasts while the animation runs;
  // after a failed load the player is idle and the wait ends at its first check.
  if (op == 1006 || op == 1007) ProcSet2(ProcObjAnmWait, object, instance);
}

}  // namespace

void ObjCmdNoArguments(const ScriptState* state) {
  if (CodeByte(state->codePtr) == '(') gCmdUnhandled = 1;
}

void ObjCmdDelete(ScriptContext*, ScriptState* state, int32_t instance, int32_t form) {
  const bool both = form == kObjDeleteBoth;
  if (gCmdOpcode != 0 && gCmdOpcode != 100) {
    gCmdUnhandled = 1;
    return;
  }
  if (form == kObjDeleteNone) {
    ObjCmdNoArguments(state);
    return;
  }
  if (gCmdOpcode == 0) {
    const int32_t object = ReadNumber(state);
    if (both) {
      // Release goes before clear: clearing sets the kind to none without giving the cache
      // reference back, after which a release finds nothing to drop.
      ObjReleaseBoth(object);
      ObjClearBoth(object);
    } else {
      ObjReleaseInstance(object, instance);
      ObjClearInstance(object, instance);
    }
    return;
  }
  if (both) {
    ObjReleaseAll();
    ObjClearAll();
  } else {
    ObjReleaseInstanceAll(instance);
    ObjClearInstanceAll(instance);
  }
}

void ObjCmdAnm(ScriptContext*, ScriptState* state, int32_t instance, int32_t form) {
  const int32_t op = gCmdOpcode;
  if (op >= 0 && op <= 4) {
    const int32_t object = ReadNumber(state);
    switch (op) {
      case 0:
        ObjAnmStop(object, instance);
        return;
      case 1:
        ObjAnmPause(object, instance);
        return;
      case 2:
        ObjAnmResume(object, instance);
        return;
      case 3:
        gStore = ObjAnmIsPlaying(object, instance);
        return;
      default:
        ProcSet2(ProcObjAnmWait, object, instance);
        return;
    }
  }
  switch (op) {
    case 100:
      ObjAnmStopAll(instance);
      return;
    case 101:
      ObjAnmPauseAll(instance);
      return;
    case 102:
      ObjAnmResumeAll(instance);
      return;
    case 103:
      gStore = ObjAnmAnyPlaying(instance);
      return;
    case 104:
      // Object -1 makes ObjAnmWaitProc wait for every object of the instance.
      ProcSet2(ProcObjAnmWait, -1, instance);
      return;
    default:
      break;
  }
  if (op >= 1000 && op <= 1009) {
    LoadOrStart(state, instance, form);
    return;
  }
  gCmdUnhandled = 1;
}

void ObjCmdAttr(ScriptContext*, ScriptState* state, int32_t instance, int32_t form) {
  const int32_t op = gCmdOpcode;
  const bool set = form == kObjAttrSet;
  const bool get = form == kObjAttrGet;
  if (op >= 1000 && op <= 1003 && set) {
    ScriptReadCmdArgs(state, op == 1000 ? "$$$" : "$$");
    const int32_t object = ScriptArgInt(0), v = ScriptArgInt(1);
    if (op == 1000) ObjSetPos(object, instance, v, ScriptArgInt(2));
    if (op == 1001) ObjSetX(object, instance, v);
    if (op == 1002) ObjSetY(object, instance, v);
    if (op == 1003) ObjSetAlpha(object, instance, v);
    return;
  }
  if (op >= 1000 && op <= 1003 && get) {
    ScriptReadCmdArgs(state, op == 1000 ? "$%%" : "$");
    const int32_t object = ScriptArgInt(0);
    if (op == 1000) {
      // For an object out of range both variables receive these zeros, while ops 1001 to 1003
      // leave gStore as it was.
      int32_t x = 0, y = 0;
      ObjGetPos(object, instance, &x, &y);
      ScriptArgSetInt(1, x);
      ScriptArgSetInt(2, y);
    }
    if (op == 1001) ObjGetX(object, instance, &gStore);
    if (op == 1002) ObjGetY(object, instance, &gStore);
    if (op == 1003) ObjGetAlpha(object, instance, &gStore);
    return;
  }
  if ((op == 1010 || op == 1011) && form == kObjAttrLayer) {
    ScriptReadCmdArgs(state, op == 1010 ? "$$" : "$");
    if (op == 1010) ObjSetLayer(ScriptArgInt(0), ScriptArgInt(1));
    if (op == 1011) ObjSetHandOver(ScriptArgInt(0), 1);
    return;
  }
  // An op known to the family but not to this form, such as 1010 in a setting module, counts as
  // taking no arguments instead of as unknown.
  if ((op >= 1000 && op <= 1003) || op == 1010 || op == 1011) {
    ObjCmdNoArguments(state);
    return;
  }
  gCmdUnhandled = 1;
}

void PartCmd(ScriptContext*, ScriptState* state) {
  if (gCmdOpcode == 0) {
    ScriptReadCmdArgs(state, "S$$");
    const int32_t group = ScriptArgInt(1);
    if (group >= 0 && group < kPartGroups) PartStart(group, ScriptArgText(0), ScriptArgInt(2));
    return;
  }
  if (gCmdOpcode == 1) {
    const int32_t group = ReadNumber(state);
    if (group < 0 || group >= kPartGroups) return;
    PartStop(group);
    gFullRedraw = 1;
    return;
  }
  gCmdUnhandled = 1;
}
