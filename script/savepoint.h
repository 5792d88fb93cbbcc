// Save points: the whole saved game block copied into the snapshot that save files store, so a
// save always returns the game to the last save point. The script takes them with SAVEPOINT and
// DATASAVE; the interpreter takes them before text, choices, PRINT, key waits and scene changes.
// A second copy keeps the snapshot of the previous choice (loaded as slot 99999).
#pragma once
#include <cstdint>
#include "state/runstate.h"
#include "state/saveblock.h"

extern SaveBlock gSnapshot;
extern int32_t gSnapshotValid;
extern SaveBlock gChoiceSnapshot;
extern int32_t gChoiceSnapshotPresent;
extern int32_t gChoiceSnapshotArmed;

void SaveSetPoint(ScriptContext* context, ScriptState* state, int32_t window, int32_t type);
void SaveTakeSnapshot(int32_t type);
void SaveKeepChoicePoint(int32_t force);
// Packs the S variables into the block's string area (at most 10000 bytes of text).
void SavePackStrings(SaveBlock* block);
