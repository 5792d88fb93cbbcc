#include "script/frame.h"

#include "blit/compose.h"
#include "core/config/sound.h"
#include "core/config/system.h"
#include "core/services/fmt.h"
#include "core/services/math.h"
#include "core/services/trace.h"
#include "core/window/display.h"
#include "core/window/keys.h"
#include "core/window/pacing.h"
#include "core/window/runmode.h"
#include "core/window/window.h"
#include "graphics/area.h"
#include "graphics/bank.h"
#include "graphics/dispmap.h"
#include "graphics/font.h"
#include "graphics/frame.h"
#include "graphics/grpcmd.h"
#include "graphics/mouse.h"
#include "graphics/object/object.h"
#include "graphics/object/spdt.h"
#include "graphics/timedfx.h"
#include "graphics/wipe/wipe.h"
#include "message/message.h"
#include "platform/plat_box.h"
#include "platform/plat_window.h"
#include "script/run.h"
#include "script/saveslot.h"
#include "script/texts.h"
#include "script/wait.h"
#include "sound/movie.h"
#include "sound/sound.h"
#include "state/names.h"
#include "state/proc.h"
#include "state/saveblock.h"
#include "state/texts.h"

int32_t gFrameSync;
int32_t gSysComRequest;
int32_t gTimerRequests[2][256];
int32_t gCounterRequests[2][256];
int32_t gProcChoiceWindow;

namespace {

int32_t gSkippingBefore;  // gMsgSkipping in the previous frame
int32_t gMouseStepTime;   // last time the arrow keys moved the pointer

void CaptureMovie() {
  if (gMovDevice == -1 || gMovPlaying) return;
  MemBlock frame{nullptr, nullptr};
  uint8_t* pixels = nullptr;
  int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1, size = 0;
  MovCaptureFrame(&frame, &pixels, &x1, &y1, &x2, &y2, &size);
  GrpBank& bank = gBankTable[0];
  if (pixels != nullptr && bank.pixels.data != nullptr) {
    BltCopyParams p;
    p.dst = bank.pixels.data;
    p.dstWidth = bank.width;
    p.dstHeight = bank.height;
    p.src = pixels;
    p.srcWidth = x2 - x1 + 1;
    p.srcHeight = y2 - y1 + 1;
    p.x = x1;
    p.y = y1;
    p.opacity = 255;
    BltCopy(p);
    DispMapMarkRect(x1, y1, x2, y2);
  }
  MemFree(&frame.handle, &frame.data);
  MovStop(1);
}

bool ClockPassed(const VoiceEndTimer& t, int32_t ms) {
  return ClockSince(t.start, gFrameClock) >= static_cast<uint32_t>(ms);
}

void StepVoiceTimers() {
  if (KoeIsPlaying()) return;
  if (gVoiceBgmRestore.state == 0) {
    gVoiceBgmRestore.start = gFrameClock;
    gVoiceBgmRestore.state = 1;
  } else if (gVoiceBgmRestore.state == 1 && ClockPassed(gVoiceBgmRestore, gIniBgmKoeFadeTime[1])) {
    BgmSetDucking(255, gIniBgmKoeFadeTime[2]);
    gVoiceBgmRestore.state = 2;
  }
  if (gVoiceWaitEnd.state == 0) {
    gVoiceWaitEnd.start = gFrameClock;
    gVoiceWaitEnd.state = 1;
  } else if (gVoiceWaitEnd.state == 1 && ClockPassed(gVoiceWaitEnd, gIniKoeWaitTime)) {
    gKoeActive = 0;
    gVoiceWaitEnd.state = 2;
  }
}

bool DirectionPressed() {
  for (int32_t k = kKeyUp; k <= kKeyLeft; ++k)
    if (gKeyState.records[k].pressed) return true;
  return false;
}

bool DirectionRepeating() {
  bool anyRepeat = false, anyDown = false;
  for (int32_t k = kKeyUp; k <= kKeyLeft; ++k) {
    anyRepeat = anyRepeat || gKeyState.records[k].state == kKeyRepeating;
    anyDown = anyDown || gKeyState.records[k].down;
  }
  return anyRepeat && anyDown;
}

void ProcMoveMouseByKeys() {
  if (!gPlaySettings.mouseMove || gProc.code == ProcSelInput || !PlatWindowHasFocus(gMainWnd))
    return;
  const bool pressed = DirectionPressed();
  const bool repeating = DirectionRepeating();
  if (!pressed && !repeating) {
    gMouseStepTime = gFrameClock;
    return;
  }
  uint32_t elapsed = ClockSince(gMouseStepTime, gFrameClock);
  if (!pressed && elapsed < 10) return;
  const int32_t step = gCtrlState ? 16 : 8;
  if (elapsed > 100) elapsed = 100;
  const int32_t steps = pressed || !repeating ? 1 : static_cast<int32_t>(elapsed / 10);
  const int32_t distance = step * steps;
  int32_t x, y;
  if (PlatCursorGetPos(&x, &y)) {
    // A key moves the pointer when it was pressed this frame, or while it is held and the
    // direction keys repeat; a key still waiting for its repeat stays out.
    const auto held = [repeating](int32_t k) {
      return gKeyState.records[k].pressed || (repeating && gKeyState.records[k].down);
    };
    if (held(kKeyUp)) y -= distance;
    if (held(kKeyDown)) y += distance;
    if (held(kKeyRight)) x += distance;
    if (held(kKeyLeft)) x -= distance;
    PlatCursorSetPos(x, y);
  }
  gMouseStepTime = static_cast<int32_t>(static_cast<uint32_t>(gFrameClock) - elapsed % 10);
}

void ApplyTimerRequests() {
  for (int32_t family = 0; family < 2; ++family) {
    for (int32_t i = 0; i < kScriptTimerCount; ++i) {
      if (gTimerRequests[family][i]) {
        gSaveBlock.scriptTimers[family][i] = family == 0 ? gFrameClock : gGameClock;
        gTimerRequests[family][i] = 0;
      }
      if (gCounterRequests[family][i]) {
        TimedCounter& c = gSaveBlock.scriptCounters[family][i];
        TmrInit(&c, c.span, 1, c.current, c.duration, c.end1, c.end2, c.mode, c.clockKind);
        gCounterRequests[family][i] = 0;
      }
    }
  }
}

void Housekeeping() {
  const int32_t code = gProc.code;
  if (gFontChanged || (gSkippingBefore != 0 && gMsgSkipping == 0))
    BackShowPage(gBackView, 0, code == ProcBackBrowse ? 1 : 0);
  gSkippingBefore = gMsgSkipping;
  gCtrlSkip = gPlaySettings.ctrlUse ? gCtrlState : 0;
  gMwBoxHover = 0;
  MwResetBoxHover();
  gProcChoiceWindow = gScriptState.choiceWindow;
  MsgTrackClick();
  if (code != ProcSelInput && code != ProcMwHidden) MsgCancelSkip();
  ProcMoveMouseByKeys();
  MsgUpdateSkip();
  MsgSetSkipClock();
  SpdtStepPlayers();
  if (gProc.code != ProcMwShowHide) MwRunPendingClears(0);
  if (gProc.code != ProcMwShowHide) MwSyncShowHide(0);
  if (gProc.code != ProcMwShowHide) MwRunPendingClears(1);
  if (gProc.code != ProcScript) gFrameSync = 0;
  ApplyTimerRequests();
  gGrpTakeScreen = 0;
}

// The three boxes of a key wait, tried in this order; 1 when one took the click.
bool BoxTakesClick() { return MwCheckMoveBox() || MwCheckClearBox() || BackCheckEnter(); }

void RunScriptProcess() {
  MwLayoutAll();
  ProcRunScript();
  if (gStopScript) return;
  MwLayoutAll();
  const int32_t code = gProc.code;
  if (code == ProcSyncFrame || code == ProcTextYield || (code == ProcYield && gGrpRefreshMode != 0))
    return;
  GrpComposeFrame(0);
}

void StartMovie() {
  GrpComposeFrame(1);
  ProcPop();
  MovPlay(gMovRequest.name, gMovRequest.x1, gMovRequest.y1, gMovRequest.x2, gMovRequest.y2,
          gMovRequest.loop);
  if (gMovRequest.waitMode == 1 || gMovRequest.waitMode == 2) {
    ScriptFlushKeys(-2);
    ProcSet1(ProcMovieWait, gMovRequest.waitMode == 2 ? 1 : 0);
  }
}

// Runs the handler of one of the interpreter's own waits; false for a code it does not own.
bool RunWaitHandler(int32_t code) {
  switch (code) {
    case ProcCharWait:
      ProcRunCharWait();
      break;
    case ProcWaitTime:
      ProcRunWaitTime();
      break;
    case ProcWaitTimerA:
      ProcRunWaitTimerA();
      break;
    case ProcWaitTimerB:
      ProcRunWaitTimerB();
      break;
    case ProcWaitTimeKey:
      ProcRunWaitTimeKey();
      break;
    case ProcWaitTimerAKey:
      ProcRunWaitTimerAKey();
      break;
    case ProcWaitTimerBKey:
      ProcRunWaitTimerBKey();
      break;
    case ProcWaitClick:
      ProcRunWaitClick();
      break;
    case ProcWaitClickTime:
      ProcRunWaitClickTime();
      break;
    case ProcWaitArea:
      ProcRunWaitArea();
      break;
    default:
      return false;
  }
  GrpComposeFrame(0);
  return true;
}

// Graphics, sound, object and serial-picture waits: the handler, then compose(1).
bool RunForeignHandler(int32_t code) {
  const int32_t* a = gProc.args;
  switch (code) {
    case ProcGrpStretchMove:
      GrpStretchMoveProc();
      break;
    case ProcGrpFade:
      GrpFadeProc();
      break;
    case ProcGrpDelayCopy:
      GrpDelayCopyProc();
      break;
    case ProcGrpFlash:
      GrpFlashProc();
      break;
    case ProcGrpScroll:
      GrpScrollProc();
      break;
    case ProcGrpShift:
      GrpShiftProc();
      break;
    case ProcGrpSlide:
      GrpSlideProc();
      break;
    case ProcGrpShake:
      GrpShakeProc();
      break;
    case ProcBgmWait:
      BgmWaitEndProcess();
      break;
    case ProcBgmFadeWait:
      BgmWaitFadeProcess();
      break;
    case ProcPcmWait:
      PcmWaitEndProcess(a[0]);
      break;
    case ProcPcmFadeWait:
      PcmWaitFadeProcess(a[0]);
      break;
    case ProcKoeWait:
      KoeWaitEndProcess();
      break;
    case ProcMovieWait:
      ProcRunMovieWait(a[0]);
      break;
    case ProcObjAnmWait:
      ObjAnmWaitProc(a[0], a[1]);
      break;
    case ProcSpdtWait:
      SpdtWaitProc(a[0]);
      break;
    default:
      return false;
  }
  GrpComposeFrame(1);
  return true;
}

void RunWindowProcess(void (*handler)(), bool secondHandler) {
  MwLayoutAll();
  handler();
  if (secondHandler) BackRunPanelMouse();
  MwLayoutAll();
  GrpComposeFrame(1);
}

void RunProcess() {
  const int32_t code = gProc.code;
  switch (code) {
    case ProcYield:
    case ProcTextYield:
    case ProcSyncFrame:
      ProcPop();
      return;
    case ProcScript:
      return RunScriptProcess();
    case ProcRedraw:
      MwLayoutAll();
      GrpComposeFrame(1);
      ProcPop();
      return;
    case ProcTextWait:
      MwLayoutAll();
      if (!BoxTakesClick()) ProcRunTextWait();
      MwLayoutAll();
      MwAnimKeyCursor();
      GrpComposeFrame(1);
      return;
    case ProcSelInput:
      MwLayoutAll();
      if (!BoxTakesClick()) {
        MwAnimSelCursor();
        SelRunInput(gProcChoiceWindow);
      }
      MwLayoutAll();
      GrpComposeFrame(1);
      return;
    case ProcSelFlash:
      MwLayoutAll();
      SelRunFlash(gProcChoiceWindow);
      MwLayoutAll();
      GrpComposeFrame(1);
      return;
    case ProcLoadSlot:
      // A slot that cannot be loaded leaves the game as it was: the screen comes back.
      if (SaveLoadSlot(gProc.args[0], 0, 0) != 1) {
        DbgMessage(kTxtErrLoad, kTxtLoadFailed, 1);
        SaveReportRefused(gProc.args[0]);
        ProcSet(ProcFadeIn, nullptr);
      }
      return;
    case ProcReturnScene:
      SaveReturnToScene(gProc.args[0]);
      return;
    case ProcFadeIn:
      return ProcRunFadeIn();
    case ProcFadeOut:
      return ProcRunFadeOut();
    case ProcWipeStart:
      GrpComposeFrame(1);
      WipeStart();
      return;
    case ProcWipePrepare:
      GrpComposeFrame(1);
      ProcSet(ProcWipeArm, gProc.args);
      return;
    case ProcWipeArm:
      return WipeStartTimers();
    case ProcWipeRun:
      WipeAdvance();
      GrpComposeFrame(1);
      WipeCheckEnd();
      return;
    case ProcMwMove:
      return RunWindowProcess(MwRunMoveWait, false);
    case ProcMwHidden:
      return RunWindowProcess(MwRunHiddenWait, false);
    case ProcBackBrowse:
      return RunWindowProcess(BackRunBrowse, true);
    case ProcBackDrag:
      return RunWindowProcess(BackRunPanelDrag, true);
    case ProcMwShowHide:
      MwLayoutAll();
      MwRunShowHide();
      GrpComposeFrame(1);
      return;
    case ProcMovieStart:
      return StartMovie();
    default:
      break;
  }
  if (RunWaitHandler(code) || RunForeignHandler(code)) return;
  PlatBoxShow(kTxtBadProcess, kTxtBadProcessCaption, PlatBoxButtons::Ok, PlatBoxIcon::Error);
}

bool Released(int32_t record) { return gKeyState.records[record].released != 0; }

void ProcCheckSysComMenu() {
  if (gSysComRequest) {
    SysComRunMenu();
    return;
  }
  const int32_t code = gProc.code;
  const bool closed = code == ProcYield || code == ProcSyncFrame || code == ProcTextYield ||
                      code == ProcSelFlash || code == ProcFadeIn || code == ProcFadeOut ||
                      (code >= ProcMwMove && code <= ProcBackDrag) ||
                      (code == ProcSelInput && gSelSession.cancelAllowed);
  if (gWaitEnded || gSysComBlocked || !gPlaySettings.syscomUse || closed) return;
  const KeyRecord& decide = gKeyState.records[kKeyDecide];
  if (Released(kKeyCancel) && !decide.down && !decide.released) SysComRunMenu();
}

void ProcFreeFrames() {
  constexpr int32_t kSets = 64, kNumbers = 8;
  bool used[kSets][kNumbers] = {};
  for (int32_t w = 0; w < kMwWindowCount; ++w) {
    int32_t n = MwCurWakuNo(w);
    if (n < 0 || n >= kNumbers) n = 0;
    const int32_t sets[2] = {gMwState[w].wakuSetNo, gMwConfig[w].nameWakuSetNo};
    for (int32_t s : sets)
      if (s >= 0 && s < kSets) used[s][n] = true;
  }
  for (int32_t s = 0; s < kSets; ++s)
    for (int32_t n = 0; n < kNumbers; ++n)
      if (!used[s][n]) WakuFree(s, n);
}

}  // namespace

namespace {

int32_t VoiceTimerRestMs(const VoiceEndTimer& t, int32_t ms) {
  if (t.state == 0) return 0;
  return t.state == 1 ? SysRestUntilEnd(t.start, gFrameClock, ms) : kRestUntilInput;
}

bool KeysHeld() {
  for (const KeyRecord& k : gKeyState.records)
    if (k.down || k.state == kKeyIsDown || k.state == kKeyRepeating) return true;
  return false;
}

}  // namespace

int32_t ProcRestMs() {
  if (gDebugMode || gRunMode != kRunNormal || gStopScript || gMovDevice != -1 || KoeIsPlaying() ||
      KeysHeld())
    return 0;
  int32_t rest = gProc.code != ProcScript ? ProcWaitRestMs(gProc.code)
                 : gScriptState.halted || gScriptState.scene.data == nullptr ? kRestUntilInput
                                                                             : 0;
  if (rest == 0) return 0;
  rest = SysRestSooner(rest, VoiceTimerRestMs(gVoiceBgmRestore, gIniBgmKoeFadeTime[1]));
  rest = SysRestSooner(rest, VoiceTimerRestMs(gVoiceWaitEnd, gIniKoeWaitTime));
  rest = SysRestSooner(rest, MwRestMs(gProc.code == ProcTextWait));
  rest = SysRestSooner(rest, ObjRestMs());
  return SysRestSooner(rest, CurMouseRestMs());
}

const char* ProcInputWait() {
  if (gMovDevice != -1 || KoeIsPlaying()) return nullptr;
  switch (gProc.code) {
    case ProcScript: {
      const ScriptState& s = gScriptState;
      if (!s.halted && s.scene.data != nullptr) return nullptr;
      if (!s.halted || !s.haltWhy[0]) return "the window to be closed (the script has ended)";
      static char stopped[kScriptHaltWhySize + 64];
      FmtString(stopped, sizeof stopped, "the window to be closed (the script stopped: %s)",
                s.haltWhy);
      return stopped;
    }
    case ProcSelInput:
      return "a choice";
    case ProcBackBrowse:
      return "a key or click to leave the backlog";
    case ProcMwHidden:
      return "a key to show the hidden message windows";
    default:
      break;
  }
  // The waits of the wait table that rest until input end only by it.
  if (ProcWaitRestMs(gProc.code) != kRestUntilInput) return nullptr;
  return gProc.code == ProcTextWait   ? "a key or click after the text"
         : gProc.code == ProcWaitArea ? "a click on an area"
                                      : "a click";
}

void ProcRunFrame() {
  CaptureMovie();
  ProcSetScreenBuffer(nullptr);
  AreaHitTest();
  CurAnimMouse();
  StepVoiceTimers();
  if (gDebugMode) SndRetireStoppedNames();
  if (gProc.code == ProcSyncFrame) gFrameSync = 1;
  if (gProc.code != ProcYield && gProc.code != ProcSyncFrame && gProc.code != ProcTextYield)
    Housekeeping();
  RunProcess();
  ProcCheckSysComMenu();
  gSysComRequest = 0;
  gSysComBlocked = 0;
  gWaitEnded = 0;
  gPrevScreenBuffer = gBackBuffer;
  ProcFreeFrames();
}
