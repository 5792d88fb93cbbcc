/*
 * Carries out one script command on the message windows. MwCommand dispatches on gCmdOpcode with
 * the script context's window, and the cases read their arguments in the form the opcode or
 * gCmdOverload calls for. The waits make room for the key cursor, then either stop the voice when
 * the wait is skipped or set ProcTextWait through StartKeyWait. The window closes and clears (151
 * to 162) end in CommonEnding.
 */
#include "message/command.h"

#include <vector>

#include "core/window/pacing.h"
#include "message/draw.h"
#include "message/message.h"
#include "message/state.h"
#include "message/text.h"
#include "message/window.h"
#include "sound/koe.h"
#include "state/cmdargs.h"
#include "state/names.h"
#include "state/proc.h"
#include "state/texts.h"

namespace {

constexpr int32_t kSpeedInstant = 6;
constexpr int32_t kWaitStopsVoice = 1;

MwState& S(int32_t n) { return gMwState[n]; }

// The key wait after a pause or a page: its time-out on the frame clock, then process 10.
void StartKeyWait(int32_t n, int32_t pause) {
  ScriptFlushKeys(-2);
  MwShowKeyCursor(n, pause);
  // A time of 0 means no time-out, the same as the setting being off: both leave length 0.
  const bool timed = gPlaySettings.messageKeyWaitUse && gPlaySettings.messageKeyWaitTime != 0;
  gWaitTimes.start[1] = gFrameClock;
  gWaitTimes.length[1] = timed ? gPlaySettings.messageKeyWaitTime : 0;
  ProcSet1(ProcTextWait, kWaitStopsVoice);
}

// No wait while skipping or, unless asked not to, at the instant speed with no voice playing.
bool WaitSkipped(bool instantCounts) {
  return gMsgSkipping || (instantCounts && gMsgSpeed == kSpeedInstant && !gKoeActive);
}

// Ops 3 and 202 reset the indent, 201 keeps it. After the clear, a window with no line room left
// asks for a new page instead of a new line.
void NewPage(int32_t n, bool resetIndent) {
  MwClearAll(0, 0);
  if (resetIndent) MwResetIndent(n);
  if (MwHasLineRoom(n))
    MwNewLine(n);
  else
    MwRequestNewPage(n);
  MwSetNameLine(n, 0);
}

// For 15, 205 and 206 the instant speed with no voice playing also skips the wait. Op 207 passes
// false, so only message skipping does; it takes the page-end cursor (pause 0) and marks the
// window with MwSetKeep.
void PauseWait(int32_t n, int32_t op) {
  const int32_t pause = op == 207 ? 0 : 1;
  if (!MwHasKeyCursorRoom(n, pause)) MwNewLine(n);
  MwMarkWaited(n);
  if (WaitSkipped(op != 207))
    KoeStop();
  else
    StartKeyWait(n, pause);
  if (op == 207) MwSetKeep(n);
}

// The instant speed does not skip this wait, only message skipping does. The full clear is set
// whether or not the player is made to wait.
void PageWait(int32_t n) {
  if (!MwHasKeyCursorRoom(n, 0)) MwNewLine(n);
  MwSetFullClearAll();
  if (gMsgSkipping) {
    ProcSet(ProcRedraw, nullptr);
    KoeStop();
  } else {
    StartKeyWait(n, 0);
  }
  gLastMessageLen = 1;
}

// Op 17 with the window's R_COMMAND_MOD on: a pause that goes on on the same page.
void LineWait(int32_t n) {
  // With room for the cursor the line break is only requested; otherwise the indent and name are
  // dropped and the line is broken before the cursor is shown.
  if (MwHasKeyCursorRoom(n, 1)) {
    MwRequestLineBreak(n);
  } else {
    MwResetIndent(n);
    MwClearName(n);
    MwNewLine(n);
  }
  MwMarkWaited(n);
  if (WaitSkipped(true))
    KoeStop();
  else
    StartKeyWait(n, MwHasLineRoom(n) ? 1 : 0);
  MwSetNameLine(n, 1);
}

void CommonEnding() {
  KoeStop();
  gLastMessageLen = 1;
  gMsgCharsSinceWait = 0;
}

// The windows of a list command: the current one without a list, else each item (-1 current).
std::vector<int32_t> WindowList(ScriptState* state, int32_t current) {
  std::vector<int32_t> windows;
  if (gCmdCount <= 0) {
    windows.push_back(current);
    return windows;
  }
  // Items keep the script's order, repeats included; CloseWindows depends on that order to choose
  // the window that commits.
  ScriptReadList(state, 1, "$", 1, 0, [&](int32_t) {
    const int32_t w = ScriptArgInt(0);
    windows.push_back(w == -1 ? current : w);
  });
  return windows;
}

void CloseWindows(ScriptState* state, int32_t n) {
  bool committed = false;
  for (int32_t w : WindowList(state, n)) {
    // At most one window of a list gets the commit flag: the first found holding. For a list 2, 5,
    // 7 where 5 and 7 hold, the flags are 0, 1, 0. Without a list the current window gets it,
    // holding or not.
    const bool commit = !committed && (gCmdCount <= 0 || MwIsHolding(w));
    committed = committed || commit;
    MwRequestClear(w, 1, commit ? 1 : 0, 0);
    MwHideNow(w);
  }
  CommonEnding();
  ProcSet(ProcRedraw, nullptr);
}

// The cursor commands: 310..312 set, 320..322 move.
void MoveCursor(ScriptState* state, int32_t n, int32_t op) {
  // The last digit picks the axis: 0 both, 1 x, 2 y. The one-argument form puts its value in both
  // x and y, so 322 with 5 adds 5 to cursorY alone.
  const bool both = op % 10 == 0;
  ScriptReadCmdArgs(state, both ? "$$" : "$");
  MwSetNameLine(n, 0);
  const int32_t x = ScriptArgInt(0), y = both ? ScriptArgInt(1) : ScriptArgInt(0);
  const bool moveX = both || op % 10 == 1, moveY = both || op % 10 == 2;
  MwState& s = S(n);
  // The cursor is held to the buffer's range either side of its corner; a relative move adds wide.
  if (op < 320) {
    if (moveX) s.cursorX = MwHoldCursor(x);
    if (moveY) s.cursorY = MwHoldCursor(y);
  } else {
    if (moveX) s.cursorX = MwHoldCursor(int64_t{s.cursorX} + x);
    if (moveY) s.cursorY = MwHoldCursor(int64_t{s.cursorY} + y);
  }
}

// A colour the script leaves out is passed as -1; overload 2 has no arguments to read and passes
// -1 for both.
void SetColour(ScriptState* state, int32_t n) {
  if (gCmdOverload == 0) {
    ScriptReadCmdArgs(state, "$$");
    MwSetTextColour(n, ScriptArgInt(0), ScriptArgInt(1));
  } else if (gCmdOverload == 1) {
    ScriptReadCmdArgs(state, "$");
    MwSetTextColour(n, ScriptArgInt(0), -1);
  } else if (gCmdOverload == 2) {
    MwSetTextColour(n, -1, -1);
  }
}

// Without a slot argument slot 0 is used, and a null name removes the face. Force is 0, so while a
// clear is scheduled MwSetFace only stores the change as pending, for MwApplyPendingFaces to carry
// out.
void SetFace(ScriptState* state, int32_t n, int32_t op) {
  if (op == 1000 && gCmdOverload == 0) {
    ScriptReadCmdArgs(state, "S");
    MwSetFace(n, 0, ExprArgText(&gCmdArgs[0]), 0, 1);
  } else if (op == 1000 && gCmdOverload == 1) {
    ScriptReadCmdArgs(state, "S$");
    MwSetFace(n, ScriptArgInt(1), ExprArgText(&gCmdArgs[0]), 0, 1);
  } else if (op == 1001 && gCmdOverload == 0) {
    ScriptReadCmdArgs(state, "$");
    MwSetFace(n, ScriptArgInt(0), nullptr, 0, 1);
  } else if (op == 1001 && gCmdOverload == 1) {
    MwSetFace(n, 0, nullptr, 0, 1);
  }
}

// The commands that act on the current window's text or faces report a bad window number.
bool NeedsWindow(int32_t op) {
  return op == 300 || (op >= 310 && op <= 322) || op == 330 || op == 1000 || op == 1001;
}

}  // namespace

int32_t MwCmdSavePointOf(int32_t opcode) {
  // One pause wait under three opcodes, a pause or a page wait as R_COMMAND_MOD says, and the page
  // wait.
  constexpr int32_t kWaits[] = {15, 205, 206, 17, 210};
  for (int32_t op : kWaits)
    if (opcode == op) return kCmdTakesWaitPoint;
  return kCmdTakesNoSavePoint;
}

void MwCommand(ScriptContext* context, ScriptState* state) {
  const int32_t op = gCmdOpcode;
  const int32_t n = context->window;
  // This must come before the switch: ops 300 and 330 and MoveCursor index gMwState with n
  // directly.
  if (NeedsWindow(op) && !MwValid(n)) {
    ScriptErrorWindow(state, n);
    return;
  }
  switch (op) {
    case 3:
    case 202:
      NewPage(n, true);
      return;
    case 201:
      NewPage(n, false);
      return;
    case 15:
    case 205:
    case 206:
    case 207:
      PauseWait(n, op);
      return;
    case 17:
      if (MwGetRCommandMod(n))
        LineWait(n);
      else
        PageWait(n);
      return;
    case 210:
      PageWait(n);
      return;
    case 100:
      SetColour(state, n);
      return;
    case 101:
      if (gCmdOverload == 0) {
        ScriptReadCmdArgs(state, "$");
        MwSetCharSize(n, ScriptArgInt(0), -1, -1);
      } else if (gCmdOverload == 1) {
        MwSetCharSize(n, -1, -1, -1);
      }
      return;
    case 102:
      ScriptReadCmdArgs(state, "$");
      // A bad number leaves the current window as it was. The change counts from the next command,
      // since n was already read.
      if (MwValid(ScriptArgInt(0))) context->window = ScriptArgInt(0);
      return;
    case 103:
      gMsgInstantText = 1;
      return;
    case 104:
      gMsgInstantText = 0;
      ProcSet(ProcRedraw, nullptr);
      return;
    case 151:
      CloseWindows(state, n);
      return;
    case 152:
      for (int32_t w : WindowList(state, n)) MwSetClearMode(w, 1);
      CommonEnding();
      return;
    case 161:
      MwClearAll(1, 0);
      MwHideAll(1);
      ProcSet(ProcRedraw, nullptr);
      CommonEnding();
      return;
    case 162:
      MwSetFullClearAll();
      CommonEnding();
      return;
    case 300:
      S(n).lineStartX = S(n).cursorX;
      gMwRuntime[n].indentState = kMwIndentNone;
      return;
    case 310:
    case 311:
    case 312:
    case 320:
    case 321:
    case 322:
      MoveCursor(state, n, op);
      return;
    case 330:
      ScriptReadCmdArgs(state, "%%");
      ScriptArgSetInt(0, S(n).cursorX);
      ScriptArgSetInt(1, S(n).cursorY);
      return;
    case 1000:
    case 1001:
      SetFace(state, n, op);
      return;
    default:
      gCmdUnhandled = 1;
      return;
  }
}
