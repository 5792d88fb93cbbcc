#include "graphics/absent.h"

#include <cstring>

#include "script/saveblock.h"

#include "script/command.h"
#include "script/proc.h"

int32_t gShakeX, gShakeY;
int32_t gShakeZoom, gShakeZoomX, gShakeZoomY;
GrpShakeState gShakeState;

void ObjHandOver() {}
void SpdtEndWipe() {}

void SpdtDropScreenKeep(int32_t) {}
void SpdtReplayEntry(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                     int32_t, int32_t, int32_t) {}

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
void GrpCmdFilter(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void GrpCmdXchg(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void GrpCmdStretch(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void GrpCmdStretchMove(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void GrpCmdFade(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void GrpCmdDelayCopy(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void GrpCmdFlash(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void GrpCmdScroll(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void GrpCmdShift(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void GrpCmdSlide(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void SpdtCmd(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void PartCmd(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void ObjCmdDelete(ScriptContext*, ScriptState*, int32_t) { gCmdUnhandled = 1; }
void ObjCmdAnm(ScriptContext*, ScriptState*, int32_t) { gCmdUnhandled = 1; }
void ObjCmdAttr(ScriptContext*, ScriptState*, int32_t) { gCmdUnhandled = 1; }

void ObjInitAll() {}
void ObjFreeAll() {}
void AnmClearSlots() {}
void AnmFreeSlots() {}
void AnmReloadSlots() {}
void SpdtClearCache() {}
void SpdtFreeCache() {}
void SpdtReloadCache() {}
void SpdtClearPlayers() {}
void SpdtFreePlayers() {}
void SpdtMarkRedraw() {}
void PartInitGroups() {}
void PartFreeGroups() {}

bool SpdtReadName(int32_t slot, SpdtName* out) {
  if (slot < 0 || slot >= kSpdtSlotCount) return false;
  const auto* at = reinterpret_cast<const uint8_t*>(&gSaveBlock) + kSpdtNamesAt;
  std::memcpy(out, at + slot * sizeof(SpdtName), sizeof(SpdtName));
  return true;
}

bool SpdtReadPlayer(int32_t player, SpdtPlayer* out) {
  if (player < 0 || player >= kSpdtPlayerCount) return false;
  const auto* at = reinterpret_cast<const uint8_t*>(&gSaveBlock) + kSpdtPlayersAt;
  std::memcpy(out, at + player * sizeof(SpdtPlayer), sizeof(SpdtPlayer));
  return true;
}
