// Save points: the whole saved game block copied into the snapshot that save files store
// (state/snapshot.h), so a save always returns the game to the last save point. The script takes
// them with SAVEPOINT and DATASAVE; the interpreter takes them before text, choices, PRINT, key
// waits and scene changes.
#pragma once
#include <cstdint>
#include "state/runstate.h"
#include "state/saveblock.h"

void SaveSetPoint(ScriptContext* context, ScriptState* state, int32_t window, int32_t type);
void SaveTakeSnapshot(int32_t type);
