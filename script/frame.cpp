/*
 * Runs one frame of the game around the step of the current process. Movie capture, pointer and
 * voice timers come first, then the shared housekeeping unless the process's row refuses it, then
 * the step with its composition, and last the check for the system-command menu. Scripts and
 * processes leave requests in shared variables, which are used up at fixed points of the frame and
 * then cleared, so the order of the calls matters. A step can change the current process, so its
 * row is looked up again where the newest one counts. After the frame, the same row tells how long
 * the loop may rest and what input it waits for.
 */
#include "script/frame.h"

#include "blit/compose.h"
#include "core/config/sound.h"
#include "core/config/system.h"
#include "core/services/fmt.h"
#include "core/services/math.h"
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
#include "message/message.h"
#include "platform/plat_box.h"
#include "platform/plat_window.h"
#include "script/processes.h"
#include "script/run.h"
#include "script/texts.h"
#include "sound/movie.h"
#include "sound/sound.h"
#include "state/proc.h"
#include "state/saveblock.h"

int32_t gFrameSync;
int32_t gSysComRequest;
int32_t gTimerRequests[2][256];
int32_t gCounterRequests[2][256];
int32_t gMouseStepTime;

namespace {

int32_t gSkippingBefore;  // gMsgSkipping in the previous frame

// Whether the current process's row has a flag; the code is read again each time, since the
// shared work may set another process.
bool CurrentHas(uint32_t flag) { return (ScriptProcessFlags(gProc.code) & flag) != 0; }

void CaptureMovie() {
  // Goes on only when a movie is open but has stopped playing; its picture is then copied into
  // bank 0.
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
    // The corners are inclusive: x1 = 10 and x2 = 649 make a width of 640. The starting values of
    // 0 and -1 describe an empty rectangle.
    p.srcWidth = x2 - x1 + 1;
    p.srcHeight = y2 - y1 + 1;
    p.x = x1;
    p.y = y1;
    p.opacity = 255;
    BltCopy(p);
    DispMapMarkRect(x1, y1, x2, y2);
  }
  // Freed after the copy, which still reads the captured pixels.
  MemFree(&frame.handle, &frame.data);
  MovStop(1);
}

bool ClockPassed(const VoiceEndTimer& t, int32_t ms) {
  return ClockSince(t.start, gFrameClock) >= static_cast<uint32_t>(ms);
}

// Both timers go from 0 (to be started) over 1 (running) to 2 (done), and neither moves while a
// voice plays. Starting and ending are separate branches, so even a time of 0 ends no earlier than
// the next frame.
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
  // Relies on the records of the four direction keys lying together from kKeyUp to kKeyLeft.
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
  // The repeating key and the key that is down need not be the same one.
  return anyRepeat && anyDown;
}

void ProcMoveMouseByKeys() {
  if (!gPlaySettings.mouseMove || CurrentHas(kProcOwnsArrowKeys) || !PlatWindowHasFocus(gMainWnd))
    return;
  const bool pressed = DirectionPressed();
  const bool repeating = DirectionRepeating();
  if (!pressed && !repeating) {
    // While no direction key is active the time moves along, so a later press does not count the
    // idle time as movement.
    gMouseStepTime = gFrameClock;
    return;
  }
  uint32_t elapsed = ClockSince(gMouseStepTime, gFrameClock);
  // A repeat moves the pointer once at least 10 ms have gathered. The step time is left alone
  // here, so short frames add up; a fresh press moves at once.
  if (!pressed && elapsed < 10) return;
  const int32_t step = gCtrlState ? 16 : 8;
  // After a long frame the pointer moves at most ten steps at once.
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
    // The keys are tested separately, so two neighbouring ones move the pointer diagonally and two
    // opposite ones cancel out.
    if (held(kKeyUp)) y -= distance;
    if (held(kKeyDown)) y += distance;
    if (held(kKeyRight)) x += distance;
    if (held(kKeyLeft)) x -= distance;
    PlatCursorSetPos(x, y);
  }
  // Carries the part of a step that was not used. After 37 ms of repeating, three steps are made
  // (24 pixels without Ctrl) and the time is set 7 ms back. The unsigned subtraction keeps a
  // wrapping clock well defined.
  gMouseStepTime = static_cast<int32_t>(static_cast<uint32_t>(gFrameClock) - elapsed % 10);
}

void ApplyTimerRequests() {
  for (int32_t family = 0; family < 2; ++family) {
    for (int32_t i = 0; i < kScriptTimerCount; ++i) {
      if (gTimerRequests[family][i]) {
        // Requests are applied together, so timers of one family asked for in the same frame start
        // from the same clock value.
        gSaveBlock.scriptTimers[family][i] = family == 0 ? gFrameClock : gGameClock;
        gTimerRequests[family][i] = 0;
      }
      if (gCounterRequests[family][i]) {
        TimedCounter& c = gSaveBlock.scriptCounters[family][i];
        // Restarts the counter with the settings it already has; only the request is new.
        TmrInit(&c, c.span, 1, c.current, c.duration, c.end1, c.end2, c.mode, c.clockKind);
        gCounterRequests[family][i] = 0;
      }
    }
  }
}

// The flags read at the top serve the first part. Later tests use CurrentHas, because the work in
// between may have set another process.
void Housekeeping() {
  const uint32_t flags = ScriptProcessFlags(gProc.code);
  // Draws the backlog page anew when the font has changed or skipping has just ended. The
  // comparison needs last frame's value, so it has to stay ahead of the update of gSkippingBefore.
  if (gFontChanged || (gSkippingBefore != 0 && gMsgSkipping == 0))
    BackShowPage(gBackView, 0, (flags & kProcBacklogColours) != 0 ? 1 : 0);
  gSkippingBefore = gMsgSkipping;
  gCtrlSkip = gPlaySettings.ctrlUse ? gCtrlState : 0;
  gMwBoxHover = 0;
  MwResetBoxHover();
  MsgTrackClick();
  if ((flags & kProcKeepsSkip) == 0) MsgCancelSkip();
  ProcMoveMouseByKeys();
  MsgUpdateSkip();
  MsgSetSkipClock();
  SpdtStepPlayers();
  if (!CurrentHas(kProcRunsShowHide)) MwRunPendingClears(0);
  // The show/hide sync lies between the two passes of pending clears, and the process is tested
  // before each of the three.
  if (!CurrentHas(kProcRunsShowHide)) MwSyncShowHide(0);
  if (!CurrentHas(kProcRunsShowHide)) MwRunPendingClears(1);
  if (gProc.code != ProcScript) gFrameSync = 0;
  ApplyTimerRequests();
  gGrpTakeScreen = 0;
}

// The current process's row: its step between the windows' layouts when it asks for them, then
// the composition it asks for. A code without a row shows the error box every frame.
void RunProcess() {
  const ScriptProcess* process = ScriptFindProcess(gProc.code);
  if (process == nullptr) {
    PlatBoxShow(kTxtBadProcess, kTxtBadProcessCaption, PlatBoxButtons::Ok, PlatBoxIcon::Error);
    return;
  }
  const bool laidOut = (process->flags & kProcLaidOut) != 0;
  if (laidOut) MwLayoutAll();
  process->step();
  // Laid out a second time so that the composition sees what the step has changed.
  if (laidOut) MwLayoutAll();
  // Uses the row found before the step, so a step that sets another process still gets its own
  // composition in this frame.
  if (process->compose != kProcNoCompose) GrpComposeFrame(process->compose);
}

bool Released(int32_t record) { return gKeyState.records[record].released != 0; }

void ProcCheckSysComMenu() {
  // A request from the script opens the menu at once, without the tests that guard the cancel key.
  if (gSysComRequest) {
    SysComRunMenu();
    return;
  }
  // Looked up after the step, so the rules of a process set in this frame already count.
  const ScriptProcess* process = ScriptFindProcess(gProc.code);
  const bool closed =
      process != nullptr && ((process->flags & kProcNoSysCom) != 0 ||
                             (process->takesCancel != nullptr && process->takesCancel()));
  if (gWaitEnded || gSysComBlocked || !gPlaySettings.syscomUse || closed) return;
  const KeyRecord& decide = gKeyState.records[kKeyDecide];
  // Opens on the release of the cancel key, and not while the decide key is held or released in
  // the same frame.
  if (Released(kKeyCancel) && !decide.down && !decide.released) SysComRunMenu();
}

// Marks the frames the windows refer to and frees the rest. A window with set 3, name set 5 and
// number 2 keeps (3, 2) and (5, 2); a number outside 0 to 7 counts as 0. WakuFree is called for
// every unmarked pair in each frame, so it has to accept pairs that are already free.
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
  // A timer still to be started forbids resting, because the next frame has to start it. One that
  // is done puts no limit on the rest.
  if (t.state == 0) return 0;
  return t.state == 1 ? SysRestUntilEnd(t.start, gFrameClock, ms) : kRestUntilInput;
}

bool KeysHeld() {
  for (const KeyRecord& k : gKeyState.records)
    if (k.down || k.state == kKeyIsDown || k.state == kKeyRepeating) return true;
  return false;
}

}  // namespace

// Returns 0 when the next frame has to follow at once. The process's own rest is the upper limit,
// and a process without restMs gives 0; the timers, windows, objects and pointer can then shorten
// it.
int32_t ProcRestMs() {
  if (gDebugMode || gRunMode != kRunNormal || gStopScript || gMovDevice != -1 || KoeIsPlaying() ||
      KeysHeld())
    return 0;
  const ScriptProcess* process = ScriptFindProcess(gProc.code);
  int32_t rest = process != nullptr && process->restMs != nullptr ? process->restMs() : 0;
  if (rest == 0) return 0;
  rest = SysRestSooner(rest, VoiceTimerRestMs(gVoiceBgmRestore, gIniBgmKoeFadeTime[1]));
  rest = SysRestSooner(rest, VoiceTimerRestMs(gVoiceWaitEnd, gIniKoeWaitTime));
  rest = SysRestSooner(rest, MwRestMs(gProc.code == ProcTextWait));
  rest = SysRestSooner(rest, ObjRestMs());
  return SysRestSooner(rest, CurMouseRestMs());
}

const char* ProcInputWait() {
  if (gMovDevice != -1 || KoeIsPlaying()) return nullptr;
  const ScriptProcess* process = ScriptFindProcess(gProc.code);
  if (process == nullptr || process->inputWait == nullptr) return nullptr;
  // A wait that also ends by time is not reported. A process with a text but no restMs counts as
  // waiting for input.
  if (process->restMs != nullptr && process->restMs() != kRestUntilInput) return nullptr;
  // A script halted on an error waits with why it stopped.
  const ScriptState& s = gScriptState;
  if (gProc.code != ProcScript || !s.halted || !s.haltWhy[0]) return process->inputWait;
  // Static because the pointer is handed out; the text holds until the next call that builds one.
  static char stopped[kScriptHaltLineSize];
  FmtString(stopped, sizeof stopped, "the window to be closed (the script stopped: %s)", s.haltWhy);
  return stopped;
}

void ProcRunFrame() {
  // Comes before the process's step, so that the movie's last picture is already in bank 0 when
  // the frame is composed.
  CaptureMovie();
  ProcSetScreenBuffer(nullptr);
  AreaHitTest();
  CurAnimMouse();
  StepVoiceTimers();
  if (gDebugMode) SndRetireStoppedNames();
  if (gProc.code == ProcSyncFrame) gFrameSync = 1;
  if (!CurrentHas(kProcNoSharedWork)) Housekeeping();
  RunProcess();
  ProcCheckSysComMenu();
  // Cleared after the menu check, which reads all three; cleared earlier, what the step has just
  // set would be lost.
  gSysComRequest = 0;
  gSysComBlocked = 0;
  gWaitEnded = 0;
  gPrevScreenBuffer = gBackBuffer;
  // Runs last, after the composition, so frames used for this picture are not freed while it is
  // being made.
  ProcFreeFrames();
}
