/*
 * Takes the system commands and offers each to one group after another until a group returns 1;
 * the save group, known by its opcode ranges, comes last, and an opcode left over sets
 * gCmdUnhandled. The waits handled here are only prepared: keys are flushed, start and length go
 * into gWaitTimes, and a process is set whose handler in wait.cpp ends the wait on a later frame.
 */
#include "script/system.h"

#include "core/services/sjis.h"
#include "core/window/pacing.h"
#include "core/window/sizemode.h"
#include "core/window/window.h"
#include "script/arith.h"
#include "script/interface.h"
#include "script/savecmd.h"
#include "script/services.h"
#include "script/switches.h"
#include "script/timers.h"
#include "script/wait.h"
#include "script/winprops.h"
#include "state/cmdargs.h"
#include "state/names.h"
#include "state/proc.h"
#include "state/saveblock.h"

namespace {

constexpr int32_t kScriptKeyCancel = 4;
constexpr int32_t kScriptKeyDecide = 5;
constexpr int32_t kFlushAll = -2;
// These kinds are slots of gWaitTimes and must match the numbers the handlers in wait.cpp test.
constexpr int32_t kWaitKindTime = 0;
constexpr int32_t kWaitKindClick = 2;

void ArmWait(int32_t kind, int32_t start, int32_t length) {
  gWaitTimes.start[kind] = start;
  gWaitTimes.length[kind] = length;
}

void Yield() { ProcSet(ProcYield, nullptr); }

// The save-slot queries, saving, loading and save points have a handler of their own.
bool IsSaveGroup(int32_t op) { return (op >= 1400 && op <= 1420) || (op >= 3000 && op <= 3503); }

}  // namespace

int32_t ScriptCmdSysWaits(ScriptContext*, ScriptState* state) {
  const int32_t form = gCmdOverload;
  switch (gCmdOpcode) {
    case 0:
      ScriptReadCmdArgs(state, "S");
      // A text that was never set arrives as null and becomes an empty title; a long one is cut to
      // the size of the field.
      StrCopyLimit(gSaveBlock.title, ScriptArgText(0) != nullptr ? ScriptArgText(0) : "",
                   sizeof gSaveBlock.title);
      WinUpdateCaption();
      return 1;
    case 100:
    case 101:
    case 102:
      ScriptReadCmdArgs(state, "$");
      // 101 drops earlier key presses so that only a new one ends the wait; 102 keeps them, and
      // 100 sets a wait without keys.
      if (gCmdOpcode == 101) ScriptFlushKeys(kFlushAll);
      ArmWait(kWaitKindTime, gGameClock, ScriptArgMs(0));
      ProcSet(gCmdOpcode == 100 ? ProcWaitTime : ProcWaitTimeKey, nullptr);
      return 1;
    case 130:
      ScriptFlushKeys(kFlushAll);
      Yield();
      return 1;
    case 131:
      ScriptReadCmdArgs(state, "%%");
      ScriptFlushKeys(kFlushAll);
      // The variables are passed as kind and index, not as values, because the mouse position is
      // stored only when the wait ends.
      ProcSet4(ProcWaitClick, gCmdArgs[0].kind, gCmdArgs[0].index, gCmdArgs[1].kind,
               gCmdArgs[1].index);
      return 1;
    case 132:
      ScriptReadCmdArgs(state, "$%%");
      ScriptFlushKeys(kFlushAll);
      ArmWait(kWaitKindClick, gGameClock, ScriptArgMs(0));
      ProcSet4(ProcWaitClickTime, gCmdArgs[1].kind, gCmdArgs[1].index, gCmdArgs[2].kind,
               gCmdArgs[2].index);
      return 1;
    case 133:
      ScriptReadCmdArgs(state, "%%%%");
      // 133 does not wait for a click: it reports the present position and keys, then yields so
      // that a polling loop lets frames pass.
      ScriptArgSetInt(0, gMouseX);
      ScriptArgSetInt(1, gMouseY);
      ScriptArgSetInt(2, ScriptGetKey(kScriptKeyDecide, 0));
      ScriptArgSetInt(3, ScriptGetKey(kScriptKeyCancel, 0));
      Yield();
      return 1;
    case 150:
      if (form == 0) {
        ScriptReadCmdArgs(state, "$");
        ScriptFlushKeys(ScriptArgInt(0));
      } else if (form == 1) {
        ScriptFlushKeys(kFlushAll);
      }
      Yield();
      return 1;
    case 151:
    case 152: {
      const int32_t raw = gCmdOpcode == 152 ? 1 : 0;
      if (form == 0) {
        ScriptReadCmdArgs(state, "%");
        ScriptKeysToVar(gCmdArgs[0].kind, gCmdArgs[0].index, raw);
      } else if (form == 1) {
        ScriptReadCmdArgs(state, "%$");
        ScriptArgSetInt(0, ScriptGetKey(ScriptArgInt(1), raw));
      }
      Yield();
      return 1;
    }
    default:
      return 0;
  }
}

void ScriptCmdSystem(ScriptContext* context, ScriptState* state) {
  // The chain stops at the first group that returns 1, so a group must return 0 before it has read
  // any argument.
  if (ScriptCmdSysWaits(context, state) || ScriptCmdTimers(state) || ScriptCmdSwitches(state) ||
      ScriptCmdWindowProps(state) || ScriptCmdArith(context, state) ||
      ScriptCmdServices(context, state) || ScriptCmdInterface(state))
    return;
  if (IsSaveGroup(gCmdOpcode)) {
    ScriptCmdSystemSave(context, state);
    return;
  }
  gCmdUnhandled = 1;
}
