/*
 * Answers a group of script opcodes that read or change the placement, frame and background of
 * message windows. ScriptCmdWindowProps takes the opcode from gCmdOpcode, tries the box switches
 * first and then the numbered cases; 0 tells the caller that the opcode is not handled here.
 * Results go back to script variables through ScriptArgSetInt or to gStore. Changes of placement
 * are followed by MwLayout, changes of frame or background by MwTouchAll.
 */
#include "script/winprops.h"

#include "message/message.h"
#include "state/cmdargs.h"
#include "state/saveblock.h"

namespace {

constexpr int32_t kWakuCount = 8;

bool IsWindow(int32_t n) { return n >= 0 && n < kMwWindowCount; }

// The box switches: a query, then on, then off.
int32_t* BoxSwitch(int32_t op) {
  // The tens digit picks the setting and the caller reads the last digit as the action: 441 finds
  // windowClearUse and sets it to 1. Codes between the ranges, such as 433, give null and fall
  // through to the main switch.
  PlaySettings& p = gPlaySettings;
  if (op >= 430 && op <= 432) return &p.windowMoveUse;
  if (op >= 440 && op <= 442) return &p.windowClearUse;
  if (op >= 450 && op <= 452) return &p.windowMsgbkUse;
  return nullptr;
}

// Reads a window number and three variables, and fills them from a window's placement or its
// requested position.
void GetPlacement(ScriptState* state, void (*get)(int32_t, int32_t*, int32_t*, int32_t*)) {
  ScriptReadCmdArgs(state, "$%%%");
  const int32_t n = ScriptArgInt(0);
  if (!IsWindow(n)) return;
  // With a bad window number the script's variables keep their values, as the return above comes
  // before any write.
  int32_t mode = 0, x = 0, y = 0;
  get(n, &mode, &x, &y);
  ScriptArgSetInt(1, mode);
  ScriptArgSetInt(2, x);
  ScriptArgSetInt(3, y);
}

}  // namespace

int32_t ScriptCmdWindowProps(ScriptState* state) {
  const int32_t op = gCmdOpcode;
  if (int32_t* s = BoxSwitch(op)) {
    if (op % 10 == 0)
      gStore = *s;
    else
      *s = op % 10 == 1 ? 1 : 0;
    return 1;
  }
  switch (op) {
    case 400:
      GetPlacement(state, MwGetPlace);
      return 1;
    case 403:
      GetPlacement(state, MwGetPos);
      return 1;
    case 401:
    case 404: {
      ScriptReadCmdArgs(state, "$$$$");
      const int32_t n = ScriptArgInt(0);
      if (!IsWindow(n)) return 1;
      (op == 401 ? MwPlace : MwSetPos)(n, ScriptArgInt(1), ScriptArgInt(2), ScriptArgInt(3));
      // The second argument tells the two families apart: 0 after a placement (401, 402), 1 after
      // a requested position (404, 405).
      MwLayout(n, op == 401 ? 0 : 1);
      return 1;
    }
    case 402:
    case 405: {
      ScriptReadCmdArgs(state, "$");
      const int32_t n = ScriptArgInt(0);
      if (!IsWindow(n)) return 1;
      (op == 402 ? MwPlaceAtPos : MwResetPos)(n);
      MwLayout(n, op == 402 ? 0 : 1);
      return 1;
    }
    case 410:
      gStore = gMwUserWakuNo;
      return 1;
    case 411: {
      ScriptReadCmdArgs(state, "$");
      const int32_t f = ScriptArgInt(0);
      if (f < 0 || f >= kWakuCount) return 1;
      gMwUserWakuNo = f;
      MwTouchAll();
      return 1;
    }
    case 412: {
      ScriptReadCmdArgs(state, "$");
      int32_t v = 0;
      if (IsWindow(ScriptArgInt(0))) MwGetWakuNo(ScriptArgInt(0), &v);
      gStore = v;
      return 1;
    }
    case 413:
      ScriptReadCmdArgs(state, "$$");
      if (!IsWindow(ScriptArgInt(0))) return 1;
      MwSetWakuNo(ScriptArgInt(0), ScriptArgInt(1));
      MwTouchAll();
      return 1;
    case 414:
    case 424:
      ScriptReadCmdArgs(state, "$");
      // A bad window number leaves gStore as it was, while 412 stores 0 in that case.
      if (IsWindow(ScriptArgInt(0)))
        gStore = (op == 414 ? MwGetWakuMod : MwGetAttrMod)(ScriptArgInt(0));
      return 1;
    case 415:
    case 416:
    case 425:
    case 426:
    case 427:
      ScriptReadCmdArgs(state, "$");
      if (!IsWindow(ScriptArgInt(0))) return 1;
      // The mode is the distance from the family's first setter: 416 gives frame mode 1, 427 gives
      // background mode 2.
      if (op < 420)
        MwSetWakuMod(ScriptArgInt(0), op - 415);
      else
        MwSetAttrMod(ScriptArgInt(0), op - 425);
      MwTouchAll();
      return 1;
    case 420:
      ScriptReadCmdArgs(state, "%%%%%");
      for (int32_t i = 0; i < 5; ++i) ScriptArgSetInt(i, gMwUserAttr[i]);
      return 1;
    case 421:
      ScriptReadCmdArgs(state, "$$$$$");
      for (int32_t i = 0; i < 5; ++i) gMwUserAttr[i] = ScriptArgInt(i);
      MwTouchAll();
      return 1;
    case 422: {
      ScriptReadCmdArgs(state, "$%%%%%");
      if (!IsWindow(ScriptArgInt(0))) return 1;
      int32_t v[5] = {};
      MwGetAttr(ScriptArgInt(0), &v[0], &v[1], &v[2], &v[3], &v[4]);
      for (int32_t i = 0; i < 5; ++i) ScriptArgSetInt(1 + i, v[i]);
      return 1;
    }
    case 423:
      ScriptReadCmdArgs(state, "$$$$$$");
      if (!IsWindow(ScriptArgInt(0))) return 1;
      MwSetAttr(ScriptArgInt(0), ScriptArgInt(1), ScriptArgInt(2), ScriptArgInt(3), ScriptArgInt(4),
                ScriptArgInt(5));
      MwTouchAll();
      return 1;
    default:
      return 0;
  }
}
