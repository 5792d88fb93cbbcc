/*
 * Carries out the system commands for play switches, the mouse and message skipping.
 * ScriptCmdSwitches first looks the opcode up among the on/off pairs, whose switches live in
 * gPlaySettings, and then among its own cases. Queries answer through gStore, or through the
 * script's variables for the mouse position. A return of 0 leaves the opcode to the next command
 * group, so nothing may be read or changed on that path.
 */
#include "script/switches.h"

#include "core/window/keys.h"
#include "core/window/sizemode.h"
#include "core/window/window.h"
#include "graphics/bank.h"
#include "graphics/mouse.h"
#include "message/message.h"
#include "state/cmdargs.h"
#include "state/proc.h"
#include "state/saveblock.h"

namespace {

constexpr int32_t kSelCursorCount = 32;

// The switches that an opcode pair turns on (first opcode) and off (the next one).
int32_t* OnOffSwitch(int32_t op) {
  PlaySettings& p = gPlaySettings;
  switch (op) {
    case 200:
    case 201:
      return &p.mouseMove;
    case 210:
    case 211:
      return &p.wipeWindowClose;
    case 215:
    case 216:
      return &p.grpcomWindowClose;
    case 220:
    case 221:
      return &p.selFlushUse;
    case 222:
    case 223:
      return &p.selWaitUse;
    case 224:
    case 225:
      return &p.selMouseSet;
    case 226:
    case 227:
      return &p.selWindowClose;
    case 230:
    case 231:
      return &p.selWindowClear;
    case 343:
    case 344:
      return &p.messageKeyWaitUse;
    case 361:
    case 362:
      return &p.returnCursorDisp;
    default:
      return nullptr;
  }
}

// The opcodes that turn a switch on: the first of each pair above.
bool TurnsOn(int32_t op) {
  // A pair added to OnOffSwitch needs its first opcode here as well; without it both opcodes of
  // the pair would store 0.
  return op == 200 || op == 210 || op == 215 || op == 220 || op == 222 || op == 224 || op == 226 ||
         op == 230 || op == 343 || op == 361;
}

// The skip switch changes what the player may do at once: the screen is redrawn before the
// script goes on.
void SetCtrlUse(int32_t value) {
  gPlaySettings.ctrlUse = value;
  gFullRedraw = 1;
  // Skipping under way ends whichever way the switch goes, so turning the switch on does not
  // resume it.
  gMsgSkipMode = 0;
  ProcSet(ProcRedraw, nullptr);
}

}  // namespace

int32_t ScriptCmdSwitches(ScriptState* state) {
  const int32_t op = gCmdOpcode;
  // The paired opcodes read no arguments: 220 stores 1 in selFlushUse and 221 stores 0.
  if (int32_t* s = OnOffSwitch(op)) {
    *s = TurnsOn(op) ? 1 : 0;
    return 1;
  }
  PlaySettings& p = gPlaySettings;
  switch (op) {
    case 202:
      ScriptReadCmdArgs(state, "%%");
      ScriptArgSetInt(0, gMouseX);
      ScriptArgSetInt(1, gMouseY);
      return 1;
    case 203:
      ScriptReadCmdArgs(state, "$$");
      WinSetCursorPos(ScriptArgInt(0), ScriptArgInt(1));
      return 1;
    case 204:
    case 205:
      WinSetMouseDisp(op == 204 ? 1 : 0);
      return 1;
    case 206:
      gStore = p.mouseCursor;
      return 1;
    case 207:
      ScriptReadCmdArgs(state, "$");
      CurSelectMouse(ScriptArgInt(0));
      p.mouseCursor = ScriptArgInt(0);
      return 1;
    case 228:
      gStore = p.selCursor;
      return 1;
    case 229: {
      ScriptReadCmdArgs(state, "$");
      const int32_t n = ScriptArgInt(0);
      // Numbers outside 0 to 31 are kept as -1, so 32 and -5 both end up as -1 and 228 later
      // reports that.
      p.selCursor = n >= 0 && n < kSelCursorCount ? n : -1;
      return 1;
    }
    case 330:
      gSaveBlock.msgSkipLock = 0;
      return 1;
    case 331:
      gSaveBlock.msgSkipLock = 1;
      // The lock does not clear the mode by itself, so a skip already on is ended here. Unlocking
      // with 330 does not bring it back.
      gMsgSkipMode = 0;
      return 1;
    case 332:
      gStore = gMsgSkipMode;
      return 1;
    case 333:
    case 334:
      gMsgSkipMode = op == 333 ? 1 : 0;
      return 1;
    case 340:
      gStore = p.messageKeyWaitTime;
      return 1;
    case 341:
      ScriptReadCmdArgs(state, "$");
      p.messageKeyWaitTime = ScriptArgMs(0);
      return 1;
    case 342:
      gStore = p.messageKeyWaitUse;
      return 1;
    case 350:
      gStore = p.ctrlUse;
      return 1;
    case 351:
    case 352:
      SetCtrlUse(op == 351 ? 1 : 0);
      return 1;
    case 353:
      gStore = gCtrlState != 0 ? 1 : 0;
      // The key states are reduced to 0 or 1, so the script never sees another value.
      return 1;
    case 354:
      gStore = gShiftDown != 0 ? 1 : 0;
      return 1;
    case 360:
      gStore = p.returnCursorDisp;
      return 1;
    default:
      return 0;
  }
}

void WinSetMouseDisp(int32_t show) {
  WinShowCursor(show);
  gSaveBlock.play.mouseDisp = show;
}
