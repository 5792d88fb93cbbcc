#include "life/lifecycle.h"

#include "core/config/ini.h"
#include "core/config/settings.h"
#include "core/config/setupinfo.h"
#include "core/config/system.h"
#include "core/config/texts.h"
#include "core/services/fmt.h"
#include "core/services/trace.h"
#include "core/window/display.h"
#include "core/window/pacing.h"
#include "core/window/window.h"
#include "debug/flagini.h"
#include "debug/menu.h"
#include "debug/window.h"
#include "graphics/bank.h"
#include "graphics/cgtable.h"
#include "graphics/dispmap.h"
#include "graphics/grpstack.h"
#include "graphics/init.h"
#include "graphics/mouse.h"
#include "graphics/object/particle.h"
#include "life/commands.h"
#include "life/reports.h"
#include "life/setup.h"
#include "message/message.h"
#include "platform/plat_sys.h"
#include "platform/plat_window.h"
#include "script/init.h"
#include "script/readfile.h"
#include "script/savepoint.h"
#include "script/seen.h"
#include "script/switches.h"
#include "script/timers.h"
#include "sound/sound.h"
#include "state/names.h"
#include "state/proc.h"
#include "state/readflag.h"
#include "state/saveblock.h"
#include "state/snapshot.h"
#include "state/var.h"

int32_t gSysInitDone;

namespace {

void ThinRule() { DbgMessage(kTxtThinRule, kTxtThinRule, 0); }

// Loads a scene at an entry and takes the scene-change save point; a scene that does not load
// halts the script (the loader has reported why) and leaves the program running.
bool StartScene(int32_t scene, int32_t entry) {
  if (!SeenLoad(&gScriptContext, &gScriptState, scene, 0)) {
    ScriptHalt(&gScriptState, nullptr);
    return false;
  }
  ScriptSetEntry(&gScriptContext, &gScriptState, scene, entry);
  ScriptSetCodePtr(&gScriptContext, &gScriptState);
  SaveSetPoint(&gScriptContext, &gScriptState, -1, kSavePointScene);
  return true;
}

// The first scene does not load: nothing of the game can ever run. Said in one line, and on the
// desktop outside debug mode in a box too, where the window would show nothing; the run then
// ends with status 1. Debug mode keeps the desktop's window open with its tools.
void ReportNoStart(int32_t scene) {
  const bool ends = PlatWindowBackendInUse() == PlatBackend::Headless || !gDebugMode;
  if (SeenAnyFound()) {
    char line[96];
    FmtString(line, sizeof line, "no scene can start: the start scene %d does not load", scene);
    PlatErrorLine(line);
    if (ends) PlatErrorBox(line);
  } else if (ends) {
    // The start-up's one line has said what is missing; the box says it again.
    SeenReportNoneFound(PlatErrorBox);
  }
  if (ends) PlatPostMessage(gMainWnd, PlatMsgKind::Destroy, 1);
}

}  // namespace

void SysInit() {
  ProcSetScreenBuffer(static_cast<uint8_t*>(gScreenImage.data));
  DispPaintScreenImage();
  GrpClearDrawState();
  DispResetShake();
  DispForgetShownShake();
  MsgClearLastMessage();

  SysFindSeenPack();
  SeenScanFiles();
  SeenClearPackIndex();
  SeenLoadPackIndex();
  ReadInitFlags();
  ReadLoadFlagFile();

  gFullRedraw = 1;  // the graphics layer's request for a whole new screen, as every room asks it
  MsgClearPlayState();
  SaveForgetSnapshots();
  SndResetNowPlaying();
  ScriptClearFrameRequests();
  DbgResetStep();

  SaveInitPlaySettings();
  NameResetAll();
  VarInitAll();
  SaveReadGlobals();
  ProcReset();
  ScriptInitGame();

  GrpInitSlots();
  EditInitAll();
  PartInitGroups();
  ScriptInitTimers();
  SndInitRequests();

  GrpStkInit();
  BackInit();
  GrpInitBanks();
  CurLoadMice();
  MsgInitWindows();
  if (gDebugMode) DbgRefreshWindows(1);
  DbgMessage(kTxtSysInit, nullptr, 0);
  ThinRule();
  gSysInitDone = 1;
}

void SysRelease() {
  if (!gSysInitDone) return;
  BackFree();
  // A folder that holds no game gets no files of one.
  if (!gSetupInfo.nothingToPlay) SaveWriteGlobals();
  VarFreeStrings();
  SeenFreePackIndex();
  if (!gSetupInfo.nothingToPlay) ReadSaveFlagFile();
  ReadFreeFlags();
  ScriptFreeContext(&gScriptContext, &gScriptState);
  GrpFreeBanks();
  GrpFreeSlots();
  EditDestroyAll();
  PartFreeGroups();
  MsgReleaseWindows();
  DbgMessage(kTxtSysRelease, nullptr, 0);
  gSysInitDone = 0;
}

void SysFirstFrame() {
  if (gDebugMode) {
    if (gSysSave.windowLeft != -1 && gSysSave.windowTop != -1 && gMainWnd) {
      PlatRect r{};
      PlatWindowGetRect(gMainWnd, &r);
      PlatWindowSetPos(gMainWnd, gSysSave.windowLeft, gSysSave.windowTop, r.right - r.left,
                       r.bottom - r.top, PlatZOrder::Keep, false);
    }
    DbgOpenStoredWindows();
    WinUpdateMenuChecks();
  }
  SysReportSetup();
  SysReportMissingFiles();
  DbgFlagIniReport();
  SysInit();
  WinSetMouseDisp(gPlaySettings.mouseDisp);
  CurSelectMouse(gPlaySettings.mouseCursor);
  if (!StartScene(gSeenStart, 0)) ReportNoStart(gSeenStart);
}

void SysRestart(int32_t scene, int32_t entry, const char* text, const char* detail, int32_t alert) {
  if (text) DbgMessage(text, detail, alert);
  SndStopAll();
  SysRelease();
  SysInit();
  StartScene(scene, entry);
}

void SysShutdown() {
  SndStopAll();
  DbgCloseAllWindows();
  SysRelease();
  BankFreeRooms();
  BackFreeRooms();
  DbgMessageFree();
  MsgFreeEmoji();
  KoeSyncFree();
  CgFreeTable();
  SeStopAll();
  SeFreeAll();
  DbgFlagIniFree();
  IniFreeStrings();
  DispMapFree();
  DispPaintScreenImage();
}
