// The main window's procedure, its creation and destruction orders, the message loop and the
// per-frame input and step.
#include "life/window.h"

#include "blit/tables.h"
#include "core/config/setupinfo.h"
#include "core/config/system.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/pak.h"
#include "core/window/display.h"
#include "core/window/env.h"
#include "core/window/keys.h"
#include "core/window/pacing.h"
#include "core/window/sizemode.h"
#include "debug/flagini.h"
#include "debug/menu.h"
#include "debug/window.h"
#include "graphics/font.h"
#include "graphics/mouse.h"
#include "life/commands.h"
#include "life/lifecycle.h"
#include "life/pacing.h"
#include "life/settings.h"
#include "life/setup.h"
#include "life/startup.h"
#include "message/message.h"
#include "platform/plat_box.h"
#include "platform/plat_runner.h"
#include "platform/plat_sys.h"
#include "resources/menu.h"
#include "script/frame.h"
#include "sound/cd.h"
#include "sound/ds.h"
#include "sound/media.h"
#include "sound/movie.h"
#include "sound/waveout.h"
#include "state/proc.h"
#include "state/runstate.h"
#include "state/saveblock.h"

namespace {

// 終了します。\nよろしいですか
constexpr char kCloseQuestion[] =
    "\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb7\x81\x42\n"
    "\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9";
constexpr char kCloseCaption[] = "\x8a\x6d\x94\x46";  // 確認

constexpr int32_t kPollIntervalMs = 200;

// The teardown runs once, however many destroy requests were posted.
int32_t gTornDown;
int32_t gInputOverPosted;  // the end for input that cannot come was asked
// The debug markers the caption shows.
int32_t gShownDebugFlag, gShownStepMode;
// The pointer position the screen saver compares against.
int32_t gSaverMouseKnown, gSaverMouseX, gSaverMouseY;

void PostClose() { PlatPostMessage(gMainWnd, PlatMsgKind::Close, 0); }

// Client position to game position.
void SetMousePosition(int32_t clientX, int32_t clientY) {
  gMouseClientX = clientX & 0xFFFF;
  gMouseClientY = clientY & 0xFFFF;
  if (gClientWidth > 0) gMouseX = gMouseClientX * gScreenWidth / gClientWidth;
  if (gClientHeight > 0) gMouseY = gMouseClientY * gScreenHeight / gClientHeight;
}

// The window class's menu is attached when the window comes into being.
void AttachClassMenu() {
  if (!gDbgMenuPresent) return;
  int32_t count = 0;
  const PlatMenuTemplate* items = ResMenuTemplate(gDbgMenuPresent, &count);
  PlatMenu menu = items ? PlatMenuCreate(items, count) : 0;
  if (menu) PlatWindowSetMenu(gMainWnd, menu);
}

// A press of the left or right button: the screen saver closes; otherwise the press place is
// kept and the click stays pending until the release. False when the saver closed.
bool ButtonPress(const PlatMsg& msg, int32_t& pressX, int32_t& pressY, int32_t& pending,
                 int32_t vk) {
  if (gRunMode == kRunSaver) {
    PostClose();
    return false;
  }
  SetMousePosition(msg.x, msg.y);
  pressX = gMouseX;
  pressY = gMouseY;
  pending = 1;
  KeyCountEvent(&gKeyState, vk);
  return true;
}

// The release of the left or right button: a pending press becomes a click at the pointer.
void ButtonRelease(const PlatMsg& msg, int32_t& clickX, int32_t& clickY, int32_t& pending,
                   int32_t vk) {
  if (gRunMode == kRunSaver) {
    PostClose();
    return;
  }
  SetMousePosition(msg.x, msg.y);
  if (pending) {
    clickX = gMouseX;
    clickY = gMouseY;
    pending = 0;
  }
  KeyCountEvent(&gKeyState, vk);
}

void LeftDown(const PlatMsg& msg) {
  if (!ButtonPress(msg, gMouseView.leftPressX, gMouseView.leftPressY, gMouseView.leftPending,
                   PlatVkLeftButton))
    return;
  if (!PlatWindowHasFocus(gMainWnd)) PlatWindowSetFocus(gMainWnd);
}

// A button pressed or released. The middle button closes the screen saver and otherwise
// counts as a left press both ways.
void ButtonEvent(const PlatMsg& msg, bool down) {
  switch (msg.value) {
    case PlatButtonLeft:
      if (down) {
        LeftDown(msg);
      } else {
        ButtonRelease(msg, gMouseView.leftClickX, gMouseView.leftClickY, gMouseView.leftPending,
                      PlatVkLeftButton);
      }
      break;
    case PlatButtonMiddle:
      if (gRunMode == kRunSaver) PostClose();
      LeftDown(msg);
      break;
    case PlatButtonRight:
      if (down) {
        ButtonPress(msg, gMouseView.rightPressX, gMouseView.rightPressY, gMouseView.rightPending,
                    PlatVkRightButton);
      } else {
        ButtonRelease(msg, gMouseView.rightClickX, gMouseView.rightClickY, gMouseView.rightPending,
                      PlatVkRightButton);
      }
      break;
    default:
      break;
  }
}

void MouseMove(const PlatMsg& msg) {
  SetMousePosition(msg.x, msg.y);
  WinMenuAutoReveal();
  if (gRunMode == kRunSaver && WinScrSaverMouseMoved(gMouseClientX, gMouseClientY)) PostClose();
}

bool IsInputMessage(PlatMsgKind kind) {
  switch (kind) {
    case PlatMsgKind::KeyDown:
    case PlatMsgKind::KeyUp:
    case PlatMsgKind::ButtonDown:
    case PlatMsgKind::ButtonUp:
    case PlatMsgKind::MouseMove:
    case PlatMsgKind::SetCursor:
      return true;
    default:
      return false;
  }
}

void DebugHotKeys() {
  DbgKeyCopyStatus();
  DbgKeyEditSource();
  DbgKeyStepAdvance();
  DbgKeyRestart();
  DbgKeyToggleDebug();
  DbgKeyToggleStep();
  DbgKeyToggleRedrawMask();
  DbgKeyFlagDialog();
  DbgKeyReadFlagDialog();
  DbgKeyBankDialog();
  DbgKeyToggleWindows();
}

void DebugSpeedKeys() {
  bool end = KeyIsDown(PlatVkEnd);
  if (KeyIsDown(PlatVkHome)) {
    gClockSlowDown = end ? -1 : 2;
  } else if (end) {
    gClockSlowDown = 3;
  }
  bool del = KeyIsDown(PlatVkDelete);
  if (KeyIsDown(PlatVkInsert)) {
    gClockSpeedUp = del ? 3 : 2;
  } else if (del) {
    gClockSpeedUp = 1;
  }
}

void DebugFrameStep() {
  gDbgStepKey = 0;
  DbgRefreshWindows(0);
  DbgRefreshFlagWindows(0);
  if (PlatWindowHasFocus(gMainWnd)) DebugHotKeys();
  if (gDbgDebugFlag != gShownDebugFlag || gDbgStepMode != gShownStepMode) {
    WinUpdateCaption();
    gShownDebugFlag = gDbgDebugFlag;
    gShownStepMode = gDbgStepMode;
  }
  DebugSpeedKeys();
}

// A script halted outside debug mode leaves the window as it was, with nothing on it that says
// why: on the desktop a box says what the error stream has said, once a halt (debug mode shows
// its own box). A halt whose reason another line has given (a start scene that does not load)
// has none of its own.
void ShowHaltBoxOnce() {
  ScriptState& s = gScriptState;
  if (gDebugMode || !s.halted || s.haltBoxShown || !s.haltWhy[0]) return;
  s.haltBoxShown = 1;
  char line[kScriptHaltLineSize];
  ScriptHaltLine(&s, line, sizeof line);
  PlatErrorBox(line);
}

}  // namespace

int32_t WinScrSaverMouseMoved(int32_t clientX, int32_t clientY) {
  if (!gSaverMouseKnown) {
    gSaverMouseKnown = 1;
    gSaverMouseX = clientX;
    gSaverMouseY = clientY;
    return 0;
  }
  int32_t dx = clientX - gSaverMouseX;
  int32_t dy = clientY - gSaverMouseY;
  gSaverMouseX = clientX;
  gSaverMouseY = clientY;
  return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) >= 1 ? 1 : 0;
}

void SysInitAfterCreate() {
  DispInit();
  gMsgSpeed = 2;
  SysStartupConfig();
  if (gRunMode == kRunNormal) SysLoadSystemFile();
  DsSetFormat(0);
  if (!gDebugMode) WinMenuSetResource(0);
  if (!gDebugMode && gSizeMode == -1) gSizeMode = gIniInitScreenMode;
  WinChooseSizeMode();
}

void WinOnCreate() {
  PakInit();
  FontInit();
  BltClearTables();
  BltBuildTables();
  DsInit();
  SndWaveOutInit();
  SndWaveInInit();
  MovInit();
  SndMidiInit();
  CdInit();
  MediaInit();
  SysVolumeThreadStart();
  gKeyState.reset = 1;
  SysInitAfterCreate();
}

int32_t SysExitCleanup() {
  // The box comes while the window is still there: the player learns that settings or names
  // were lost before the game is gone.
  FileEndWritesBegin();
  if (gRunMode == kRunNormal && !gSetupInfo.nothingToPlay) SysSaveSystemFile();
  SysShutdown();
  const int32_t failures = FileEndWritesEnd();
  DispRelease();
  WinSetFullScreenDisplay(0);
  SysImeEnable();
  return failures;
}

int32_t WinOnDestroy() {
  if (gTornDown) return 0;
  gTornDown = 1;
  SysVolumeThreadStop();
  DsTerm();
  SndWaveOutTerm();
  SndWaveInClose();
  MovTerm();
  SndMidiClose();
  CdTerm();
  MediaTerm();
  const int32_t failures = SysExitCleanup();
  BltFreeTables();
  PakClose();
  FontRelease();
  return failures;
}

void WinOnClose() {
  bool ask = gRunMode == kRunNormal && (!gDebugMode || gIniDebugGameEndWarning == 1);
  if (!ask) {
    PlatPostMessage(gMainWnd, PlatMsgKind::Destroy, 0);
    return;
  }
  WinShowCursor(1);
  int32_t answer =
      PlatBoxShow(kCloseQuestion, kCloseCaption, PlatBoxButtons::YesNo, PlatBoxIcon::None);
  if (answer == kPlatBoxYes) PlatPostMessage(gMainWnd, PlatMsgKind::Destroy, 0);
  WinShowCursor(gSaveBlock.play.mouseDisp);
}

int32_t WinMainProc(const PlatMsg& msg) {
  if (gRunMode == kRunPreview && IsInputMessage(msg.kind)) return 0;
  // Between the teardown and the quit message, queued messages (a size command, a display
  // change, input) would act on released state: they get the default handling only.
  if (gTornDown && msg.kind != PlatMsgKind::Destroy) return PlatDefaultProc(msg);
  switch (msg.kind) {
    case PlatMsgKind::Create:
      gMainWnd = msg.window;
      AttachClassMenu();
      WinOnCreate();
      return 0;
    case PlatMsgKind::Destroy:
      // A later destroy request finds everything released and the quit message posted. The
      // request's value is the program's exit status (a headless game that cannot start asks 1);
      // an end that ran well but lost a file of the game exits with 1.
      if (gTornDown) return 0;
      if (WinOnDestroy() > 0 && msg.value == 0) {
        PlatPostQuit(1);
      } else {
        PlatPostQuit(msg.value);
      }
      return 0;
    case PlatMsgKind::Size:
      if (msg.x != 0) gClientWidth = msg.x;
      if (msg.y != 0) gClientHeight = msg.y;
      gWindowDirty = 1;
      return 0;
    case PlatMsgKind::Activate:
      if (gRunMode == kRunSaver && msg.value == 0) PostClose();
      return 0;
    case PlatMsgKind::Paint:
      DispPaint();
      return 0;
    case PlatMsgKind::Close:
      WinOnClose();
      return 0;
    case PlatMsgKind::SetCursor:
      if (gRunMode == kRunNormal) CurOnSetCursor();
      if (gRunMode == kRunSaver) WinShowCursor(0);
      return 0;
    case PlatMsgKind::DisplayChange:
      WinOnDisplayChange();
      return 0;
    case PlatMsgKind::KeyDown:
    case PlatMsgKind::KeyUp:
      if (gRunMode == kRunSaver) {
        PostClose();
      } else {
        KeyCountEvent(&gKeyState, msg.value);
      }
      return 0;
    case PlatMsgKind::Char:
      return 0;
    case PlatMsgKind::Command:
      WinOnCommand(msg.value);
      return 0;
    case PlatMsgKind::MouseMove:
      MouseMove(msg);
      return 0;
    case PlatMsgKind::ButtonDown:
    case PlatMsgKind::ButtonUp:
      ButtonEvent(msg, msg.kind == PlatMsgKind::ButtonDown);
      return 0;
    case PlatMsgKind::Wheel:
      if (msg.value > 0) {
        ++gWheelForward;
      } else {
        ++gWheelBackward;
      }
      return 0;
    default:
      return PlatDefaultProc(msg);
  }
}

void SysFrameInput() {
  if (DbgIsCursorOverWindow() || EditUnderMouse()) {
    gMouseFocus = 3;
  } else {
    WinMouseFocusState(&gMouseFocus);
  }
  KeyUpdate(gMainWnd, &gKeyState);
  if (gPendingPlacement) {
    WinApplyPlacement(gPendingPlacement);
    gPendingPlacement = 0;
  }
  if (gCdStopRequest.load() == kCdStopRequested) CdStop(0);
  CdPoll(kPollIntervalMs);
  MovPoll(kPollIntervalMs);
  SndWaveOutPoll(kPollIntervalMs);
}

void SysFrameStep() {
  if (!gWinFirstFrameDone) {
    SysFirstFrame();
    gWinFirstFrameDone = 1;
  }
  if (gIniAltEnterUse) {
    gAltEnterSeen = 0;
    KeyRecord* records = gKeyState.records;
    if (records[kKeyVkBase + PlatVkAlt].down) {
      records[kKeyDecide].pressed = 0;
      records[kKeyDecide].released = 0;
      gAltEnterSeen = records[kKeyVkBase + PlatVkEnter].released;
    }
  }
  ProcRunFrame();
  ShowHaltBoxOnce();
  if (gIniAltEnterUse) WinKeyAltEnter();
  if (gDebugMode) DebugFrameStep();
}

namespace {

// A headless run without a frame limit whose scripted input is used up ends through the game's
// shut-down once the game waits for what only input can end, instead of running frames for
// ever: one line says where and what for, and the exit code is its own. Only the message loop's
// frame passes end a run (a pass run on its own, as a test runs one, does not). The wait counts
// once its process has run a frame's step and is still the one current (stepped is the code
// current before the frame's step): a process just begun may first give way to another (a choice
// to a window's fade, 110, for 20 to 30 frames), and a key given in between would be lost.
void EndWhenOnlyInputCanGoOn(int32_t stepped) {
  if (!gWinLoopRunning || gInputOverPosted || !PlatRunnerInputOver()) return;
  if (gProc.code != stepped) return;
  // A message still to be taken (the game's own end asked for among them) may change the wait.
  PlatMsg pending{};
  if (PlatPeekMessage(&pending, false) && pending.kind != PlatMsgKind::Paint) return;
  const char* what = ProcInputWait();
  if (!what) return;
  gInputOverPosted = 1;
  const int64_t frame = PlatRunnerFramesDone();
  char line[256];
  FmtString(line, sizeof line,
            "frame %d: scene %d line %d waits for %s, and the scripted input is used up: the "
            "run ends (exit code %d)",
            static_cast<int32_t>(frame < INT32_MAX ? frame : INT32_MAX), gScriptContext.scene,
            gScriptContext.line, what, kPlatExitInputOver);
  PlatErrorLine(line);
  PlatPostMessage(gMainWnd, PlatMsgKind::Destroy, kPlatExitInputOver);
}

}  // namespace

void WinFramePass() {
  KeyPollCtrlShift();
  SysFrameInput();
  const int32_t stepped = gProc.code;
  SysFrameStep();
  EndWhenOnlyInputCanGoOn(stepped);
  DispInvalidateRects(&gUpdateRects);
  SysFramePace();
  gWindowDirty = 0;
  gWheelForward = 0;
  gWheelBackward = 0;
  PlatFrameEnd();
}

int32_t WinMessageLoop() {
  gWinLoopRunning = 1;
  PlatMsg msg{};
  for (;;) {
    if (PlatPeekMessage(&msg, false)) {
      if (!PlatGetMessage(&msg)) return msg.value;
      if (msg.kind != PlatMsgKind::Paint) SysRestHold();
      PlatDispatchMessage(msg);
    } else if (!SysRestIfDue()) {
      WinFramePass();
    }
  }
}

void WinResetState() {
  gMainWnd = 0;
  gWindowDirty = 0;
  gMouseClientX = gMouseClientY = gMouseX = gMouseY = 0;
  gWheelForward = gWheelBackward = 0;
  gWinLoopRunning = 0;
  gWinFirstFrameDone = 0;
  gTornDown = 0;
  gInputOverPosted = 0;
  gShownDebugFlag = gShownStepMode = 0;
  gSaverMouseKnown = 0;
  gMouseView = WinMouseView{};
  gKeyState = KeyState{};
}
