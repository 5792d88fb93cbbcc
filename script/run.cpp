/*
 * Runs the script for a frame: ProcRunScript calls ScriptRun, which sets the code position, loops
 * over statements until something must wait or stop, and stores the position back. Each round of
 * the loop handles one unit, and text already under way goes before the code: a speaker's name
 * first, then pending text, then the statement at codePtr. Statements report back through shared
 * state such as gCmdUnhandled, gProc and the halted flag, which the loop tests after each unit.
 */
#include "script/run.h"

#include "core/config/system.h"
#include "core/services/fmt.h"
#include "core/services/sjis.h"
#include "core/services/trace.h"
#include "graphics/bank.h"
#include "message/draw.h"
#include "message/message.h"
#include "message/state.h"
#include "message/text.h"
#include "message/window.h"
#include "platform/plat_box.h"
#include "platform/plat_sys.h"
#include "script/dispatch.h"
#include "script/hooks.h"
#include "script/savepoint.h"
#include "script/seen.h"
#include "script/texts.h"
#include "sound/koe.h"
#include "state/code.h"
#include "state/command.h"
#include "state/expr.h"
#include "state/proc.h"
#include "state/readflag.h"
#include "state/texts.h"

// Nonzero ends the statement loop after the unit being run.
int32_t gStopScript;
// The watchdog's clock, called through a pointer so that another can be put in its place.
uint32_t (*gScriptTick)() = PlatTickMs;

namespace {

constexpr int32_t kGrpStackLimit = 128;

// 1 once the current overflow has been reported; falling below the limit clears it.
int32_t gGrpStackWarned;

void ShowHaltBox() {
  if (!gDebugMode || gScriptState.haltBoxShown ||
      (gScriptDbgHooks.messageWindowOpen && gScriptDbgHooks.messageWindowOpen()))
    return;
  // Set before the box opens, so a call made while it is up shows no second one.
  gScriptState.haltBoxShown = 1;
  PlatBoxShow(kTxtHaltBox, kTxtHaltCaption, PlatBoxButtons::Ok, PlatBoxIcon::Error);
}

// The run loop's window line-break request, left by a message-window command.
void ApplyLineBreak(int32_t w) {
  // A window without room for a line asks for a new page instead. The request is cleared either
  // way, so it is served once.
  if (!gMwRuntime[w].lineBreakRequest) return;
  MwResetIndent(w);
  MwClearName(w);
  if (MwHasLineRoom(w))
    MwNewLine(w);
  else
    MwRequestNewPage(w);
  gMwRuntime[w].lineBreakRequest = 0;
}

// A unit of text: a save point of type 3, then the character unless a window transition is
// pending (then it is printed after the transition).
void PrintUnit(ScriptContext* context, ScriptState* state, int32_t singleByte) {
  SaveSetPoint(context, state, context->window, kSavePointText);
  // A unit put off here does not move the read position, so a later run meets the same unit again.
  if (!MwSyncShowHide(1)) MsgPrintChar(context, state, singleByte);
}

void SpeakerUnit(ScriptContext* context, ScriptState* state, int32_t w) {
  MwRuntime& win = gMwRuntime[w];
  const char* name = static_cast<const char*>(win.speaker.data);
  const int32_t nameMod = gMwConfig[w].nameMod;
  // Mode 0 types the name into the text one character per call; the other modes finish in a single
  // call.
  if (nameMod == 0) {
    if (name[win.speakerPos] == '\0') {
      win.speakerPos = -1;
      win.indentState = kMwIndentAfterName;
      return;
    }
    SaveSetPoint(context, state, w, kSavePointText);
    if (!MwSyncShowHide(1)) {
      MsgPrintChar(context, state, StrIsLead(static_cast<uint8_t>(name[win.speakerPos])) ? 0 : 1);
      gMsgNoWait = 1;
    }
    return;
  }
  if (nameMod == 1 && !gMsgVoiceOnly) {
    SaveSetPoint(context, state, w, kSavePointText);
    // Without a frame set the name is not drawn, but it still counts as done below.
    if (gMwState[w].wakuSetNo != -1) {
      MwAllocNameWin(w, name);
      MwDrawName(w, name, 0);
      win.speakerKeep = 1;
    }
  }
  win.speakerPos = -1;
  win.indentState = kMwIndentPageStart;
}

void PendingUnit(ScriptContext* context, ScriptState* state) {
  // The end of the text takes a round of its own that prints nothing; the null pointer then lets
  // the loop return to the code.
  if (*state->pendingRead == '\0') {
    MemFree(&state->pending.handle, &state->pending.data);
    state->pendingRead = nullptr;
    return;
  }
  // A lead byte means a two-byte character: 0x82 passes 0, while 'A' passes 1.
  PrintUnit(context, state, StrIsLead(static_cast<uint8_t>(*state->pendingRead)) ? 0 : 1);
}

void ReadFlagMarker(ScriptContext* context, ScriptState* state) {
  // The marker is one byte and a 32-bit number. The pointer moves past all 5 bytes first, so every
  // outcome below goes on behind it.
  const int32_t n = CodeInt32(state->codePtr + 1);
  state->codePtr += 5;
  switch (ReadTestFlag(context->scene, n)) {
    case 0:
      // Unread text stops skipping. The flag is set at once, but gMsgTextRead keeps 0 for the text
      // that follows.
      gMsgSkipMode = 0;
      gMsgTextRead = 0;
      ReadSetFlag(context->scene, n);
      break;
    case 1:
      gMsgTextRead = 1;
      break;
    // A marker outside the table leaves skipping and gMsgTextRead as they were.
    default:
      break;
  }
}

// Keeps the offset of the statement the text being typed began with (see ScriptState): a
// command or an assignment ends a run of text statements and is where the text it leaves
// pending (PRINT) begins; any other statement but a line marker (the saved context holds the
// line) opens a run unless one is open.
void MarkTextStart(ScriptState* state, uint8_t b) {
  const int32_t offset = static_cast<int32_t>(state->codePtr - state->codeBase);
  // For example, text at offsets 100 and 102 keeps 100, a command at 110 moves the start to 110,
  // and text at 118 opens a new run there. Inside quotes '#' and '$' are text.
  if (!state->quoteMode && (b == '#' || b == '$')) {
    state->textStart = offset;
    state->textRunOpen = 0;
  } else if (!state->textRunOpen && b != 0x0A) {
    state->textStart = offset;
    state->textRunOpen = 1;
  }
}

// One statement from the code. Returns 0 when it halted the script.
int32_t CodeStatement(ScriptContext* context, ScriptState* state) {
  const uint8_t b = CodeByte(state->codePtr);
  MarkTextStart(state, b);
  if (StrIsLead(b)) {
    SaveSetPoint(context, state, context->window, kSavePointText);
    // Outside quotes a two-byte character may open a speaker's name or a name variable; when one
    // of these calls takes it, nothing is printed here.
    if (!state->quoteMode && (MsgSetSpeaker(context, state) || MsgPutNameVar(context, state)))
      return 1;
    if (!MwSyncShowHide(1)) MsgPrintChar(context, state, 0);
    return 1;
  }
  // Tested before quote mode, so line markers inside quoted text are also taken as markers and not
  // printed.
  if (b == 0x0A) {
    context->line = CodeInt32(state->codePtr + 1);
    state->codePtr += 5;
    return 1;
  }
  if (b == '"') {
    SaveSetPoint(context, state, context->window, kSavePointText);
    state->quoteMode ^= 1;
    state->codePtr += 1;
    return 1;
  }
  if (state->quoteMode) {
    PrintUnit(context, state, 1);
    return 1;
  }
  switch (b) {
    case 0x40:
      ReadFlagMarker(context, state);
      return 1;
    case '#':
      ScriptExecCommand(context, state);
      return 1;
    case '$': {
      const uint8_t* next;
      const char* fault = nullptr;
      // The position moves only on success, so an error is reported with codePtr still on the
      // assignment.
      if (!ExprAssign(state->codePtr, &next, &fault)) {
        ScriptError(state, kTxtBadAssign, nullptr, fault);
        return 0;
      }
      state->codePtr = next;
      return 1;
    }
    // A comma outside quotes only separates; a quoted one was printed above.
    case ',':
      state->codePtr += 1;
      return 1;
    default:
      PrintUnit(context, state, 1);
      return 1;
  }
}

void ReportUnhandled(ScriptState* state) {
  char detail[64];
  // Type 1, module 11, opcode 100 gives "Code = 001 : 011 : 00100".
  FmtString(detail, sizeof detail, "Code = %03d : %03d : %05d", gCmdType, gCmdModule, gCmdOpcode);
  char why[96];
  FmtString(why, sizeof why, "no command module has the command of type %d, module %d, opcode %d",
            gCmdType, gCmdModule, gCmdOpcode);
  ScriptError(state, kTxtUnhandled, detail, why);
}

void CheckGrpStack() {
  // Reaching 128 reports once, 129 stays silent, and dropping to 127 arms the report again.
  if (gGrpStackCount < kGrpStackLimit) {
    gGrpStackWarned = 0;
    return;
  }
  if (gGrpStackWarned) return;
  char text[96];
  FmtString(text, sizeof text, kTxtGrpStackOver, kGrpStackLimit);
  DbgMessage(text, kTxtGrpStackDetail, 0);
  gGrpStackWarned = 1;
}

// The statement loop; returns when the call must stop.
void RunStatements(ScriptContext* context, ScriptState* state) {
  const uint32_t start = gScriptTick();
  int32_t statements = 0;
  for (;;) {
    // Read anew each round because a statement may switch windows, and checked before it is used
    // as an index.
    const int32_t w = context->window;
    if (!MwValid(w)) {
      ScriptErrorWindow(state, w);
      return;
    }
    ApplyLineBreak(w);
    if (state->codePtr == nullptr) {
      ScriptError(state, kTxtBadPosition, nullptr,
                  "the code position lies outside the scene's code");
      return;
    }
    if (CodeByte(state->codePtr) == 0x00) {
      ScriptError(state, kTxtSceneEnded, nullptr,
                  "the scene runs off its end (no jump or end of the game before it)");
      return;
    }
    if (MwTypingSpeaker(w))
      SpeakerUnit(context, state, w);
    else if (state->pendingRead != nullptr)
      PendingUnit(context, state);
    else if (!CodeStatement(context, state))
      return;
    if (gDebugMode && gScriptDbgHooks.refreshFlagWindows) gScriptDbgHooks.refreshFlagWindows(0);
    if (gCmdUnhandled) {
      ReportUnhandled(state);
      return;
    }
    CheckGrpStack();
    if (state->halted) return;
    // The redraw is asked for only while the script is the current process, so a wait started by
    // the statement is not replaced.
    if (gScreenBankChanged && gGrpRefreshMode == 0 && gProc.code == ProcScript)
      ProcSet(ProcRedraw, nullptr);
    ++statements;
    // The clock is read only after the minimum number of statements; then either the time or the
    // cap is enough to yield. The unsigned difference survives a wrap of the tick: from 0xFFFFFFF0
    // to 0x10 is 32 ms.
    if (statements >= kScriptWatchdogStatements &&
        (gScriptTick() - start >= kScriptWatchdogMs || statements >= kScriptWatchdogCap) &&
        gProc.code == ProcScript)
      ProcSet(ProcYield, nullptr);
    // Leaving here skips the freeing below; ScriptRun frees the last statement's arguments itself.
    if (gStopScript || MwSyncShowHide(1) || gProc.code != ProcScript) return;
    ExprFreeArgs(gCmdArgs, kCmdArgCount);
    MsgUpdateSkip();
  }
}

}  // namespace

void ScriptRun(ScriptContext* context, ScriptState* state) {
  if (state->halted || state->scene.data == nullptr) return;
  ExprClearArgs(gCmdArgs, kCmdArgCount);
  ScriptSetCodePtr(context, state);
  gCmdUnhandled = 0;
  gScreenBankChanged = 0;
  RunStatements(context, state);
  if (state->halted) ShowHaltBox();
  // Reached from every exit of the loop, errors included, so the context keeps the place where the
  // run stopped.
  ScriptStorePos(context, state);
  ExprFreeArgs(gCmdArgs, kCmdArgCount);
}

void ProcRunScript() {
  // In step mode a frame runs the script only on the step key or a continue request, and that
  // request is used up by one run.
  if (gDebugMode && gDbgStepMode && !(gScriptDbgHooks.stepKey && gScriptDbgHooks.stepKey()) &&
      !gMsgContinueRequest)
    return;
  gMsgContinueRequest = 0;
  ScriptRun(&gScriptContext, &gScriptState);
}
