#include "graphics/absent.h"

#include <cstring>

#include "script/saveblock.h"

#include "script/command.h"
#include "script/proc.h"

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

void ObjAnmWaitProc(int32_t, int32_t) { ProcPop(); }
void SpdtWaitProc(int32_t) { ProcPop(); }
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
