// Stand-ins for the parts of the graphics layer that are not built yet: the filter, stretch and
// timed bank-effect commands and shakes, graphic objects, serial-PDT players and particles. No
// object, player or particle exists, every graphics wait ends at once.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/services/mem.h"
struct ScriptContext;
struct ScriptState;

// At a transition's end: the prepared objects replace the shown ones, the serial-PDT players of
// bank 1 move to bank 0 (none exists).
void ObjHandOver();
void SpdtEndWipe();

// Graphic objects, serial-PDT players and particles: none exists.
void ObjStepAll(int32_t instance);
void ObjComputeAll(int32_t instance, int32_t lowest, int32_t top, int32_t keepMode);
void ObjDrawLayer(int32_t instance, int32_t layer, int32_t lowest, int32_t top, int32_t keepMode);
void ObjCommitAll(int32_t instance, int32_t lowest, int32_t top, int32_t keepMode);
int32_t ObjAnyShown();
void SpdtStepPlayers();
void SpdtDrawBank(int32_t bank, int32_t mark);
void PartStepAll();
int32_t PartAnyActive();
void PartComputeAll();
void PartDrawAll();
void PartCommitAll();

void ObjAnmWaitProc(int32_t a0, int32_t a1);
void SpdtWaitProc(int32_t a0);

// Serial-PDT players: none exists, nothing is replayed.
void SpdtDropScreenKeep(int32_t all);
void SpdtReplayEntry(const char* name, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t bank,
                     int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2, int32_t kind);

// Module handlers and module-33 families: no opcode is known.
void SpdtCmd(ScriptContext* context, ScriptState* state);
void PartCmd(ScriptContext* context, ScriptState* state);
void ObjCmdDelete(ScriptContext* context, ScriptState* state, int32_t variant);
void ObjCmdAnm(ScriptContext* context, ScriptState* state, int32_t variant);
void ObjCmdAttr(ScriptContext* context, ScriptState* state, int32_t variant);

// What the system's start-up, initialisation, release and loading call: nothing is allocated or
// reloaded.
void ObjInitAll();
void ObjFreeAll();
void AnmClearSlots();
void AnmFreeSlots();
void AnmReloadSlots();
void SpdtClearCache();
void SpdtFreeCache();
void SpdtReloadCache();
void SpdtClearPlayers();
void SpdtFreePlayers();
void SpdtMarkRedraw();
void PartInitGroups();
void PartFreeGroups();

// The serial-PDT records the saved game holds: the names of the 256 frame-picture cache slots and
// the 32 players. Nothing loads or plays them yet; they are as the saved game or the system's
// initialisation left them, and the debugger's viewer reads them as copies.
constexpr int32_t kSpdtSlotCount = 256;
constexpr int32_t kSpdtPlayerCount = 32;
constexpr int32_t kSpdtFrameMax = 64;
constexpr int32_t kSpdtNamesAt = 179364;    // in the SaveBlock
constexpr int32_t kSpdtPlayersAt = 186532;  // in the SaveBlock
struct SpdtName {
  int32_t expandMode;  // 1 expanded to 32-bit pixels at load, 0 kept as read
  char name[20];
  int32_t refCount;  // 0 a free slot
};
static_assert(sizeof(SpdtName) == 28);
struct SpdtFrame {
  int32_t slot;  // -1 not loaded
  int32_t wait;  // ms
  char name[20];
};
struct SpdtPlayer {
  int32_t mode;  // 0 free, 1-2 frames once/loop, 3-4 stretched, 5-6 scroll
  int32_t paused;
  int32_t hidden;
  int32_t keep;
  int32_t transient;
  int32_t bank;
  int32_t x1, y1, x2, y2;
  int32_t unused[4];
  int32_t scrollStart[2], scrollEnd[2], scrollAt[2], scrollSpan[2];
  int32_t frameSize[2];
  int32_t period;
  SpdtFrame frames[kSpdtFrameMax];
  int32_t count;  // 0..64
  int32_t current;
  int32_t endFrame;
  int32_t lastTime;
  int32_t lastDrawn;
  int32_t lastScroll[2];
};
static_assert(sizeof(SpdtPlayer) == 1920);
static_assert(offsetof(SpdtPlayer, frames) == 100);
static_assert(offsetof(SpdtPlayer, count) == 1892);
// Copies of one cache slot's name record and one player; false outside the tables.
bool SpdtReadName(int32_t slot, SpdtName* out);
bool SpdtReadPlayer(int32_t player, SpdtPlayer* out);
