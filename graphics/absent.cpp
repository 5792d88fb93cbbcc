#include "graphics/absent.h"

#include "core/services/fmt.h"
#include "core/services/sjis.h"
#include "script/command.h"
#include "script/proc.h"
#include "script/var.h"

int32_t gGrpTakeScreen;
int32_t gShakeX, gShakeY;
int32_t gShakeZoom, gShakeZoomX, gShakeZoomY;
int32_t gGrpFrameSwitch;
int32_t gAreaCode = -3;
char gBgName[20];
MaskBank gMaskBanks[kMaskBankCount];

void AreaHitTest() { gAreaCode = -3; }

void MaskLoadInto(MaskBank*, int32_t, int32_t, const char*) {}
void ObjHandOver() {}
void SpdtEndWipe() {}

void ObjStepAll(int32_t) {}
void ObjComputeAll(int32_t, int32_t, int32_t, int32_t) {}
void ObjDrawLayer(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void ObjCommitAll(int32_t, int32_t, int32_t, int32_t) {}
int32_t ObjAnyShown() { return 0; }
void SpdtStepPlayers() {}
void SpdtDrawBank(int32_t, int32_t) {}
void PartStepAll() {}
int32_t PartAnyActive() { return 0; }
void PartComputeAll() {}
void PartDrawAll() {}
void PartCommitAll() {}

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
void AreaReload() {}
void PartInitGroups() {}
void PartFreeGroups() {}
void GrpStkInit() {}
void GrpStkReplay() {}
void MaskInitBanks() {}
void MaskFreeBanks() {}
int32_t gAreaSwitch;
CgTable gCgTable;
char gGrpAbsentCalls[kGrpAbsentCallsSize];

namespace {

template <class... A>
void Call(const char* format, A... args) {
  const int32_t used = StrSize(gGrpAbsentCalls) - 1;
  char text[128];
  FmtString(text, sizeof text, format, args...);
  FmtString(gGrpAbsentCalls + used, kGrpAbsentCallsSize - used, used == 0 ? "%s" : " %s", text);
}

constexpr int32_t kCgFlagKind = 25;  // bank Z, 32-bit

const CgEntry* CgLookup(const char* name) {
  if (name == nullptr || gCgTable.entries == nullptr) return nullptr;
  char wanted[sizeof(CgEntry::name)];
  StrCopyLimit(wanted, name, sizeof wanted);
  StrChangeCase(wanted, 1);
  for (int32_t i = 0; i < gCgTable.held; ++i)
    if (StrCompare(gCgTable.entries[i].name, wanted) == 0) return &gCgTable.entries[i];
  return nullptr;
}

}  // namespace

void AreaFree() { Call("AreaFree"); }

int32_t AreaLoad(const char* name) {
  if (name == nullptr || name[0] == '\0') return 0;
  Call("AreaLoad(%s)", name);
  gAreaSwitch = 1;
  return 0;
}

int32_t CgGetCount() { return gCgTable.count; }

int32_t CgCountSeen() {
  int32_t seen = 0;
  for (int32_t i = 0; gCgTable.entries != nullptr && i < gCgTable.held; ++i) {
    int32_t v = 0;
    VarGet(kCgFlagKind, gCgTable.entries[i].flagIndex, &v);
    if (v != 0) ++seen;
  }
  return seen;
}

int32_t CgGetSeenPercent() {
  return gCgTable.count <= 0 ? 100 : CgCountSeen() * 100 / gCgTable.count;
}

int32_t CgFindIndex(const char* name, int32_t* index) {
  const CgEntry* e = CgLookup(name);
  *index = e != nullptr ? e->flagIndex : -1;
  return e != nullptr ? 1 : 0;
}

int32_t CgIsSeen(const char* name, int32_t* value) {
  const CgEntry* e = CgLookup(name);
  return e != nullptr && VarGet(kCgFlagKind, e->flagIndex, value) ? 1 : 0;
}

int32_t CgMarkSeen(const char* name, int32_t value) {
  const CgEntry* e = CgLookup(name);
  if (e == nullptr) return -1;
  VarSet(kCgFlagKind, e->flagIndex, value);
  return e->flagIndex;
}

void CgSetAll(int32_t value) {
  for (int32_t i = 0; gCgTable.entries != nullptr && i < gCgTable.held; ++i)
    VarSet(kCgFlagKind, gCgTable.entries[i].flagIndex, value);
}
