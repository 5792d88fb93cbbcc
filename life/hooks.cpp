/*
 * Connects lower layers to functions of higher ones by storing function pointers in the lower
 * layers' globals, so that those layers need not include the headers of what they call.
 * LifeInstallHooks makes the assignments and calls none of the functions it stores. Where a hook's
 * signature or data does not match an existing function, a small adapter above it bridges the gap.
 * Installing twice just stores the same pointers again.
 */
#include "life/hooks.h"

#include <cstdint>

#include "core/services/trace.h"
#include "core/window/display.h"
#include "core/window/keys.h"
#include "core/window/sizemode.h"
#include "debug/flagini.h"
#include "debug/hooks.h"
#include "debug/menu.h"
#include "debug/msgwin.h"
#include "debug/redraw.h"
#include "debug/stacks.h"
#include "debug/statuswin.h"
#include "debug/window.h"
#include "graphics/bank.h"
#include "graphics/frame.h"
#include "graphics/hooks.h"
#include "life/commands.h"
#include "life/lifecycle.h"
#include "life/settings.h"
#include "message/hooks.h"
#include "message/message.h"
#include "script/hooks.h"
#include "script/saveslot.h"
#include "script/seen.h"
#include "sound/hooks.h"
#include "state/saveblock.h"

namespace {

void TracePosition(int32_t* scene, int32_t* line) {
  *scene = gScriptContext.scene;
  *line = gScriptContext.line;
}

// The saved title may fill its field without a NUL.
void CaptionTitle(char* out, int32_t size) {
  // Stops at the first of three limits: size - 1, the field's end or a NUL. With size 4 and the
  // title ABCDE it copies ABC and ends at out[3]. size must be at least 1, since the NUL is
  // written even for an empty title.
  int32_t n = 0;
  for (; n < size - 1 && n < static_cast<int32_t>(sizeof gSaveBlock.title) && gSaveBlock.title[n];
       ++n)
    out[n] = gSaveBlock.title[n];
  out[n] = '\0';
}

int32_t MessageWindowOpen() { return DbgIsWindowOpen(kDbgSlotMessages); }

// A function rather than a copied value, so the hook reads the global as it stands at each call.
int32_t StepKey() { return gDbgStepKey; }

void ScreenSize(int32_t* width, int32_t* height) {
  *width = gGrpScreenWidth;
  *height = gGrpScreenHeight;
}

// Only tested: the running scene stays as it is.
int32_t SceneFound(int32_t scene) { return SeenLoad(&gScriptContext, &gScriptState, scene, 1); }

}  // namespace

void LifeInstallHooks() {
  // Filled by position, unlike the named fields further down, so the order here must match the
  // struct's declaration.
  gDbgTraceHooks = DbgTraceHooks{TracePosition, DbgMsgWindowAdd, DbgMessageAlert};
  gDispShownPixels = GrpShownPixels;
  gKeyEditHasFocus = EditHasFocus;
  gWinCaptionTitle = CaptionTitle;
  // May be called while the window has no menu: the function then returns at once.
  gWinMenuChecks = WinUpdateMenuChecks;
  gMovScreenSize = ScreenSize;
  gGrpMsgHooks = GrpMsgHooks{.closeWindows = MwClearAndHideAll,
                             .anyShown = MwAnyShown,
                             .sortStack = MwSortStack,
                             .prepareDraw = MwPrepareDrawAll,
                             .draw = MwDrawAll,
                             .commitDraw = MwCommitDrawAll};
  gGrpDbgHooks = GrpDbgHooks{.stackShowRow = DbgGrpStackShowRow,
                             .stackClearRow = DbgGrpStackClearRow,
                             .stackClearFrom = DbgGrpStackClearFrom,
                             .serialPdtTouch = DbgSerialPdtTouch,
                             .tintRedrawMask = DbgFillScreen};
  gMsgScriptHooks = MsgScriptHooks{.scanSlots = SaveScanSlots,
                                   .writeSlot = SaveWriteSlot,
                                   .loadSlot = SaveLoadSlot,
                                   .reportRefused = SaveReportRefused,
                                   .sceneFound = SceneFound};
  gDbgRestart = SysRestart;
  gScriptDbgHooks = ScriptDbgHooks{.callStackShowRow = DbgCallStackShowRow,
                                   .callStackClearRow = DbgCallStackClearRow,
                                   .callStackClearFrom = DbgCallStackClearFrom,
                                   .refreshFlagWindows = DbgRefreshFlagWindows,
                                   .refreshWindows = DbgRefreshWindows,
                                   .messageWindowOpen = MessageWindowOpen,
                                   .stepKey = StepKey};
  // SysRelease does nothing while gSysInitDone is 0, and SysInit sets it to 1 as its last step, so
  // a release takes effect only after a finished initialisation.
  gScriptLifeHooks =
      ScriptLifeHooks{.release = SysRelease, .init = SysInit, .saveSettings = SysSaveSystemFile};
}
