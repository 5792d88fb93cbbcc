/*
 * Puts the interpreter's shared globals back to a known start between test cases. The reset runs
 * the release first, so the old scene is freed while gScriptContext and gScriptState still
 * describe it; only then are the globals overwritten. The release can also be called alone when a
 * test has finished.
 */
#include "tests/support/script_state.h"

#include <initializer_list>

#include <cstring>

#include "core/config/system.h"
#include "core/config/vars.h"
#include "core/services/trace.h"
#include "core/window/display.h"
#include "core/window/keys.h"
#include "core/window/window.h"
#include "graphics/font.h"
#include "graphics/frame.h"
#include "message/message.h"
#include "platform/plat_sys.h"
#include "script/run.h"
#include "script/seen.h"
#include "state/names.h"
#include "state/proc.h"
#include "state/saveblock.h"
#include "state/snapshot.h"
#include "state/var.h"
#include "tests/support/clock_state.h"
#include "tests/support/message_state.h"

void SupportScriptRelease() {
  SupportMessageRelease();
  ScriptFreeContext(&gScriptContext, &gScriptState);
  VarFreeStrings();
  DbgMessageFree();
  DispRectListFree(&gUpdateRects);  // the rectangles the frames' drawing marked
}

void SupportScriptReset(int32_t debugMode) {
  SupportScriptRelease();
  SupportClocksReset();
  gKeyState = KeyState{};
  gCtrlState = gShiftDown = 0;
  gMouseView = WinMouseView{};
  gMouseClientX = gMouseClientY = gMouseX = gMouseY = 0;
  gWheelForward = gWheelBackward = 0;
  IniSystemDefaults();
  IniVarsDefaults();
  // Set after the two defaults calls, so the caller's choice wins over a value they may load.
  gDebugMode = debugMode;
  gDebugLogCount = 0;
  std::memset(&gSaveBlock, 0, sizeof gSaveBlock);
  gScriptState = ScriptState{};
  // The state is blanked before this call, so whatever the initialisation stores in it stays.
  ScriptInitContext(&gScriptContext, &gScriptState);
  ProcReset();
  VarInitAll();
  NameResetAll();  // a name a test set is not the next test's
  for (int32_t* v : {&gMsgAutoMode, &gMsgAutoCharTime, &gMsgAutoMinTime, &gFontChanged}) *v = 0;
  EditInitAll();
  SupportMessageReset();
  gAutoSavePoints = 1;
  gSnapshotValid = 0;
  gStopScript = 0;
  // Has to follow the replacement of gScriptState above, which would wipe it.
  gScriptState.haltBoxShown = 1;
  gWaitTimes = WaitTimes{};
  // A clean screen: no buffer remembered from a fade, so the window paints the screen image.
  ProcSetScreenBuffer(nullptr);
  ProcForgetScreenBuffer(gBackBuffer);
  ProcSetScreenBuffer(nullptr);
  gPrevScreenBuffer = nullptr;
  // Puts PlatTickMs back in case a test had set another tick here.
  gScriptTick = PlatTickMs;
}
