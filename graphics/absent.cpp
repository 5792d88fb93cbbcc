#include "graphics/absent.h"

int32_t gShakeX, gShakeY;
int32_t gShakeZoom, gShakeZoomX, gShakeZoomY;

// What the interpreter reads and calls.
#include "script/command.h"
#include "script/proc.h"

GrpBank gBankTable[kGrpBankCount];
int32_t gGrpScreenWidth = 640, gGrpScreenHeight = 480;
int32_t gScreenBankChanged;
int32_t gGrpFrameSwitch;
int32_t gDrawMode;
int32_t gAreaCode = -3;
uint8_t* gGrpLastShown;

void GrpComposeFrame(int32_t) {}
void DispMapMarkRect(int32_t, int32_t, int32_t, int32_t) {}
void DispMapFullScreen() {}
void AreaHitTest() { gAreaCode = -3; }

void BankEnsureSize(int32_t bank, int32_t width, int32_t height, int32_t bankLimit) {
  if (bank < 0 || bank >= kGrpBankCount || bank >= bankLimit || width <= 0 || height <= 0) return;
  GrpBank& b = gBankTable[bank];
  if (b.pixels.data != nullptr && b.width == width && b.height == height) return;
  MemFree(&b.pixels.handle, &b.pixels.data);
  b.width = b.height = 0;
  const int64_t bytes = static_cast<int64_t>(width) * height * 4;
  if (bytes > kMemMaxBlock ||
      !MemAlloc(&b.pixels.handle, &b.pixels.data, static_cast<int32_t>(bytes), "QUV_BANK"))
    return;
  b.width = width;
  b.height = height;
}

void BankFree(int32_t bank) {
  if (bank < 0 || bank >= kGrpBankCount) return;
  GrpBank& b = gBankTable[bank];
  MemFree(&b.pixels.handle, &b.pixels.data);
  MemFree(&b.savedPixels.handle, &b.savedPixels.data);
  b.width = b.height = b.savedWidth = b.savedHeight = b.pushed = 0;
}

void SpdtStepPlayers() {}
void WipeStart() { ProcPop(); }
void WipeStartTimers() { ProcPop(); }
void WipeAdvance() {}
void WipeCheckEnd() { ProcPop(); }
void GrpStretchMoveProc() { ProcPop(); }
void GrpFadeProc() { ProcPop(); }
void GrpDelayCopyProc() { ProcPop(); }
void GrpFlashProc() { ProcPop(); }
void GrpScrollProc() { ProcPop(); }
void GrpShiftProc() { ProcPop(); }
void GrpSlideProc() { ProcPop(); }
void GrpShakeProc() { ProcPop(); }
void ObjAnmWaitProc(int32_t, int32_t) { ProcPop(); }
void SpdtWaitProc(int32_t) { ProcPop(); }
void GrpCmdStack(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void GrpCmdRefresh(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void GrpCmdGrp(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void SpdtCmd(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void PartCmd(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void ObjCmdDelete(ScriptContext*, ScriptState*, int32_t) { gCmdUnhandled = 1; }
void ObjCmdAnm(ScriptContext*, ScriptState*, int32_t) { gCmdUnhandled = 1; }
void ObjCmdAttr(ScriptContext*, ScriptState*, int32_t) { gCmdUnhandled = 1; }

void DispMapAlloc() {}
void DispMapFree() {}
void CgInitTable() {}
void CgLoadTable() {}
void CgFreeTable() {}
int32_t CgCheckFile(char*) { return 1; }
int32_t MaskCheckFile(int32_t, char*) { return 1; }
void ObjInitAll() {}
void ObjFreeAll() {}
void AnmClearSlots() {}
void AnmFreeSlots() {}
void AnmReloadSlots() {}
void ImgCacheClear() {}
void ImgCacheFree() {}
void ImgCacheReload() {}
void SpdtClearCache() {}
void SpdtFreeCache() {}
void SpdtReloadCache() {}
void SpdtClearPlayers() {}
void SpdtFreePlayers() {}
void SpdtMarkRedraw() {}
void AreaReset() {}
void AreaFree() {}
void AreaReload() {}
void PartInitGroups() {}
void PartFreeGroups() {}
void GrpStkInit() {}
void GrpStkReplay() {}
void WipeInitWork() {}
void WipeFreeWork() {}
void BankInitTable() {}
void BankFreeTable() {}
void MaskInitBanks() {}
void MaskFreeBanks() {}

int32_t BankAnyPushed() {
  for (const GrpBank& b : gBankTable)
    if (b.pushed) return 1;
  return 0;
}
