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
#include "core/window/sizemode.h"
#include "core/window/window.h"
#include "debug/flagini.h"
#include "debug/menu.h"
#include "debug/window.h"
#include "graphics/area.h"
#include "graphics/bank.h"
#include "graphics/cgtable.h"
#include "graphics/dispmap.h"
#include "graphics/frame.h"
#include "graphics/grpcmd.h"
#include "graphics/grpstack.h"
#include "graphics/imgcache.h"
#include "graphics/maskbank.h"
#include "graphics/mouse.h"
#include "graphics/object/anm.h"
#include "graphics/object/object.h"
#include "graphics/object/particle.h"
#include "graphics/object/spdt.h"
#include "graphics/wipe/wipe.h"
#include "life/commands.h"
#include "life/reports.h"
#include "life/setup.h"
#include "message/message.h"
#include "platform/plat_sys.h"
#include "platform/plat_window.h"
#include "script/frame.h"
#include "script/readfile.h"
#include "script/run.h"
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

constexpr int32_t kCursorKeyCount = 32;
constexpr int32_t kMouseCursors = 64;
constexpr int32_t kWakuSets = 64;
constexpr int32_t kWakuNumbers = 8;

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

void InitPlaySettings() {
  PlaySettings& p = gPlaySettings;
  p.mouseMove = gIniMouseMove;
  p.mouseDisp = gIniMouseDisp;
  p.syscomUse = gIniSysComUse;
  for (int32_t i = 0; i < kSysComCount; ++i) p.syscomModes[i] = gSysComConfigs[i].mode;
  p.graphicDispMode = gIniGraphicDispMode;
  p.ctrlUse = gIniCtrlUse;
  p.messageKeyWaitUse = gIniMessageKeyWaitUse;
  p.messageKeyWaitTime = gIniMessageKeyWaitTime;
  p.returnCursorDisp = gIniReturnCursorDisp;
  p.wipeWindowClose = gIniWaipWindowClose;
  p.grpcomWindowClose = gIniGrpComWindowClose;
  p.selWindowClose = gIniSelWindowClose;
  p.selWindowClear = gIniSelWindowClear;
  p.selMouseSet = gIniSelMouseSet;
  p.selFlushUse = gIniSelFlushUse;
  p.selWaitUse = gIniSelWaitUse;
  p.windowMoveUse = gIniWindowMoveUse;
  p.windowClearUse = gIniWindowClearUse;
  p.windowMsgbkUse = gIniWindowMsgBkUse;
  p.windowMsgbkBackup = gIniWindowMsgBkBackup;
  p.keywaitRCursor = gIniKeyWaitRCursor;
  p.keywaitPCursor = gIniKeyWaitPCursor;
  p.selCursor = gIniSelCursor;
  p.mouseCursor = gIniMouseCursor;
  gSaveBlock.textInstant = 0;
  gSaveBlock.msgSkipLock = 0;
  gMsgTextRead = 0;
  gSaveBlock.grpKeepCount = -1;
  gSaveBlock.directDisplay = 0;
  gAutoSavePoints = 1;
  gSaveBlock.choiceSnapshotUse = gIniInitSelPointUse;
  gCgAutoMark = 1;
  gLastBgName[0] = '\0';
  StrCopyLimit(gSaveBlock.title, gIniSaveTitle, sizeof gSaveBlock.title);
}

void InitSoundRequests() {
  SndInitRequestSet(&gSaveBlock.bgmRequests);
  gBgmChannel = 0;
  gSaveBlock.bgmOnCd = 0;
  gSaveBlock.cdPaused.name[0] = '\0';
  for (SndRequestSet& line : gSaveBlock.pcmRequests) SndInitRequestSet(&line);
  SndInitRequestSet(&gSaveBlock.koeRequests);
  gSaveBlock.movResume = MovResume{};
}

}  // namespace

void SysInit() {
  ProcSetScreenBuffer(static_cast<uint8_t*>(gScreenImage.data));
  gBackBuffer = static_cast<uint8_t*>(gScreenImage.data);
  gDrawMode = 0;
  gGrpTakeScreen = 0;
  gWipeSameBg = 0;  // a same-background shortcut not yet taken is no longer the screen's
  DispResetShake();
  DispForgetShownShake();
  gLastMessage[0] = '\0';  // the debugger's "last message" starts over with the game
  gLastMessageLen = 1;

  SysFindSeenPack();
  SeenScanFiles();
  SeenClearPackIndex();
  SeenLoadPackIndex();
  ReadInitFlags();
  ReadLoadFlagFile();

  gFullRedraw = 1;
  gMwHidden = gBackView = gMwHideRequest = gMsgClickState = gMsgSkipMode = 0;
  gMsgTextState = kMsgTextSetUpPending;
  gSnapshotValid = gChoiceSnapshotArmed = gChoiceSnapshotPresent = 0;
  SndResetNowPlaying();
  gMsgVoiceOnly = 0;
  gFrameSync = gSysComRequest = gDbgStepKey = 0;
  if (gDbgStepMode) {
    gDbgStepMode = 0;
    WinUpdateCaption();
  }

  InitPlaySettings();
  NameResetAll();
  VarInitAll();
  SaveReadGlobals();
  ProcReset();
  ScriptInitContext(&gScriptContext, &gScriptState);
  gScriptHaltBoxShown = 0;

  ObjInitAll();
  AnmClearSlots();
  ImgCacheClear();
  SpdtClearCache();
  SpdtClearPlayers();
  AreaReset();
  EditInitAll();
  PartInitGroups();
  ScriptInitTimers();
  InitSoundRequests();

  GrpStkInit();
  BackInit();
  WipeInitWork();
  BankInitTable();
  MaskInitBanks();
  for (int32_t n = 0; n < kMouseCursors; ++n) CurLoadMouse(n);
  for (int32_t set = 0; set < kWakuSets; ++set)
    for (int32_t n = 0; n < kWakuNumbers; ++n) WakuClear(set, n);
  WakuCheckFixedSize();
  BackLoadPanel();
  for (int32_t n = 0; n < kCursorKeyCount; ++n) CurLoadKey(n);
  for (int32_t w = 0; w < kMwWindowCount; ++w) MwInit(w);
  MwInitCursorSprite(&gKeyCursorSprite);
  MwInitCursorSprite(&gSelCursorSprite);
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
  WipeFreeWork();
  BankFreeTable();
  MaskFreeBanks();
  ObjFreeAll();
  AnmFreeSlots();
  ImgCacheFree();
  SpdtFreeCache();
  SpdtFreePlayers();
  AreaFree();
  EditDestroyAll();
  PartFreeGroups();
  for (int32_t w = 0; w < kMwWindowCount; ++w) MwRelease(w);
  for (int32_t set = 0; set < kWakuSets; ++set)
    for (int32_t n = 0; n < kWakuNumbers; ++n) WakuFree(set, n);
  BackFreePanel();
  for (int32_t n = 0; n < kCursorKeyCount; ++n) CurFreeKey(n);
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
    gDbgAllHidden = 0;
    DbgReopenWindows();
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
  gBackBuffer = static_cast<uint8_t*>(gScreenImage.data);
}
