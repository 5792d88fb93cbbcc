/*
 * Runs the opcodes 1500-1711 for the CG flags, the click-area map and the text boxes.
 * ScriptCmdInterface sorts gCmdOpcode by number into one of three handlers, and a 0 from it tells
 * the caller that the opcode belongs to none of them. A handler reads its own arguments into
 * gCmdArgs before it uses them and leaves a result in gStore or in the script's variables.
 */
#include "script/interface.h"

#include "graphics/area.h"
#include "graphics/cgtable.h"
#include "graphics/mouse.h"
#include "message/message.h"
#include "script/arith.h"
#include "script/wait.h"
#include "state/cmdargs.h"
#include "state/names.h"
#include "state/proc.h"
#include "state/saveblock.h"

namespace {

constexpr int32_t kCgFlagKind = 25;  // bank Z, 32-bit
constexpr int32_t kEditTextSize = 33;

// Opcode 1509: the first n entries' names, flags and (form 1) flag indexes into runs of
// variables. Only entries the table really holds are read.
void ListCgEntries(ScriptState* state, int32_t form) {
  // Any other form leaves the arguments unread, yet the opcode still counts as handled.
  if (form != 0 && form != 1) return;
  ScriptReadCmdArgs(state, form == 0 ? "$&%" : "$&%%");
  int32_t m = ScriptArgInt(0);
  if (m < 1) return;
  // The smallest limit wins: 50 asked for, a count of 40 and 38 held list 38 entries.
  if (m > gCgTable.count) m = gCgTable.count;
  if (gCgTable.entries == nullptr) m = 0;
  if (m > gCgTable.held) m = gCgTable.held;
  const ScriptArg& names = gCmdArgs[1];
  const ScriptArg& flags = gCmdArgs[2];
  // The fourth argument is read in form 1 only, so this reference must not be used in form 0.
  const ScriptArg& indexes = gCmdArgs[3];
  for (int32_t i = 0; i < m; ++i) {
    const CgEntry& e = gCgTable.entries[i];
    // One byte longer than the field and zeroed, so a name that fills the whole field still ends
    // in a NUL.
    char name[sizeof e.name + 1] = {};
    MemCopy(name, e.name, sizeof e.name);  // a damaged table may leave a name without its NUL
    VarSetStr(ScriptIndexAdd(names.index, i), name);
    if (form == 1) VarSet(indexes.kind, ScriptIndexAdd(indexes.index, i), e.flagIndex);
    int32_t value = 0;
    VarGet(kCgFlagKind, e.flagIndex, &value);
    VarSet(flags.kind, ScriptIndexAdd(flags.index, i), value);
  }
}

void CgCommand(ScriptState* state) {
  const int32_t op = gCmdOpcode;
  switch (op) {
    case 1500:
      gStore = CgGetCount();
      return;
    case 1501:
      gStore = CgCountSeen();
      return;
    case 1502:
      gStore = CgGetSeenPercent();
      return;
    case 1503: {
      ScriptReadCmdArgs(state, "S");
      // The script gets -1 when CgFindIndex stores no index.
      int32_t index = -1;
      CgFindIndex(ExprArgText(&gCmdArgs[0]), &index);
      gStore = index;
      return;
    }
    case 1504: {
      ScriptReadCmdArgs(state, "S");
      int32_t value = -1;
      // Three results are possible for a plain flag: 1, 0, or -1 when CgIsSeen fails.
      gStore = CgIsSeen(ExprArgText(&gCmdArgs[0]), &value) ? value : -1;
      return;
    }
    case 1505:
    case 1506:
      ScriptReadCmdArgs(state, "S");
      CgMarkSeen(ExprArgText(&gCmdArgs[0]), op == 1505 ? 1 : 0);
      return;
    case 1507:
    case 1508:
      CgSetAll(op == 1507 ? 1 : 0);
      return;
    case 1509:
      ListCgEntries(state, gCmdOverload);
      return;
    case 1520:
    case 1521:
      gSaveBlock.cgAutoMark = op == 1520 ? 1 : 0;
      return;
    default:
      return;
  }
}

void AreaCommand(ScriptState* state) {
  switch (gCmdOpcode) {
    case 1600:
      ScriptReadCmdArgs(state, "S");
      // The old map goes before the new name is checked, so a refused name leaves no map loaded.
      AreaFree();
      // The name becomes a file name of the area-map folder: a path in it is refused.
      if (ScriptCheckFileName(ScriptArgText(0))) AreaLoad(ScriptArgText(0));
      return;
    case 1601:
      AreaFree();
      return;
    case 1602:
      gAreaSwitch = 1;
      return;
    case 1603:
      gAreaSwitch = 0;
      CurSelectMouse(gPlaySettings.mouseCursor);
      return;
    case 1610:
      gStore = gAreaCode;
      return;
    case 1620:
      ScriptFlushKeys(-2);
      // The wait switches the map on itself; the script needs no 1602 before it.
      gAreaSwitch = 1;
      ProcSet(ProcWaitArea, nullptr);
      return;
    default:
      return;
  }
}

void EditCommand(ScriptState* state) {
  switch (gCmdOpcode) {
    case 1700:
      ScriptReadCmdArgs(state, "$$$$$$$$$$$$");
      EditCreate(ScriptArgInt(0), ScriptArgInt(1), ScriptArgInt(2), ScriptArgInt(3),
                 ScriptArgInt(4), ScriptArgInt(5), ScriptArgInt(6), ScriptArgInt(7),
                 ScriptArgInt(8), ScriptArgInt(9), ScriptArgInt(10), ScriptArgInt(11));
      return;
    case 1701:
      ScriptReadCmdArgs(state, "$");
      EditDestroy(ScriptArgInt(0), 1);
      return;
    case 1702:
      EditDestroyAll();
      return;
    case 1703:
      ScriptReadCmdArgs(state, "$");
      EditSetFocus(ScriptArgInt(0));
      return;
    case 1710:
      ScriptReadCmdArgs(state, "$S");
      EditSetText(ScriptArgInt(0), ExprArgText(&gCmdArgs[1]));
      return;
    case 1711: {
      ScriptReadCmdArgs(state, "$&");
      // Zeroed first, so the variable gets an empty string if EditGetText writes nothing.
      char text[kEditTextSize] = {};
      EditGetText(ScriptArgInt(0), text, sizeof text);
      ScriptArgSetStr(1, text);
      return;
    }
    default:
      return;
  }
}

// These tests must match the cases of the handlers' switches. A number accepted here without a
// case would count as handled and do nothing; 1510, which lies in a gap, is given back to the
// caller.
bool IsCg(int32_t op) { return (op >= 1500 && op <= 1509) || op == 1520 || op == 1521; }
bool IsArea(int32_t op) { return (op >= 1600 && op <= 1603) || op == 1610 || op == 1620; }
bool IsEdit(int32_t op) { return (op >= 1700 && op <= 1703) || op == 1710 || op == 1711; }

}  // namespace

// The 1 means only that the opcode belongs to the group, not that its command succeeded.
int32_t ScriptCmdInterface(ScriptState* state) {
  const int32_t op = gCmdOpcode;
  if (IsCg(op))
    CgCommand(state);
  else if (IsArea(op))
    AreaCommand(state);
  else if (IsEdit(op))
    EditCommand(state);
  else
    return 0;
  return 1;
}
