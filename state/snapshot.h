// The snapshots of the game: the whole saved block as it was at the last save point, which the
// save files store (script/savepoint.h takes it, script/saveslot.h writes and loads it), a second
// copy that keeps the snapshot of the previous choice (loaded as slot 99999), and what is known
// of the save slots on disc.
#pragma once
#include <cstdint>
#include "core/services/math.h"
#include "state/saveblock.h"

constexpr int32_t kSaveSlotCount = 100;
constexpr int32_t kSaveChoiceSlot = 99999;

extern SaveBlock gSnapshot;
extern int32_t gSnapshotValid;
extern SaveBlock gChoiceSnapshot;
extern int32_t gChoiceSnapshotPresent;
extern int32_t gChoiceSnapshotArmed;

struct SaveSlotInfo {
  int32_t valid;  // the header is this game's
  int32_t newest;
  SysDateTime time;
  char title[128];
  int32_t damaged;  // valid, but what follows the header is not whole: it cannot be loaded
};
static_assert(sizeof(SaveSlotInfo) == 156);

extern SaveSlotInfo gSaveSlots[kSaveSlotCount];

// No save point yet (a system initialisation): nothing can be saved, and no choice snapshot is
// present or armed.
void SaveForgetSnapshots();
// Copies a valid snapshot into the choice snapshot when forced, or when a choice armed it and the
// game keeps choice snapshots; the arming ends either way.
void SaveKeepChoicePoint(int32_t force);
// Packs the S variables into the block's string area (at most 10000 bytes of text).
void SavePackStrings(SaveBlock* block);
