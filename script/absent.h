// Stand-ins for the parts of the interpreter's own subsystem that are not built yet: save
// points, read flags, and the save and load group of the system command module. A save point
// is recorded but takes no snapshot; no read-flag table exists; the save and load group knows
// no opcode.
#pragma once
#include <cstdint>
#include "script/saveblock.h"

struct ScriptState;

constexpr int32_t kSaveAbsentLogSize = 64;

// The save points asked for, most recent last (window and type), for callers that check them.
struct SaveAbsentRequest {
  int32_t window;
  int32_t type;
};
extern SaveAbsentRequest gSaveAbsentLog[kSaveAbsentLogSize];
extern int32_t gSaveAbsentCount;

void SaveSetPoint(ScriptContext* context, ScriptState* state, int32_t window, int32_t type);
// Without the read-flag file there is no table; a caller may stand one in for one scene
// (gReadAbsentScene >= 0), markers 0..63, 0 unread and 1 read.
constexpr int32_t kReadAbsentFlags = 64;
extern int32_t gReadAbsentScene;
extern int32_t gReadAbsentFlags[kReadAbsentFlags];
// 0 not yet read, 1 read, 2 no table or n out of range.
int32_t ReadTestFlag(int32_t scene, int32_t n);
void ReadSetFlag(int32_t scene, int32_t n);
// Every flag of the stood-in table set or cleared.
void ReadSetAll();
void ReadClearAll();
void SaveLoadSlot(int32_t slot, int32_t confirm, int32_t quiet);
void SaveReturnToScene(int32_t scene);

// No snapshot is ever taken, so keeping the choice point finds nothing to keep; the times it was
// asked are counted. The previous-choice snapshot is never present.
extern int32_t gSaveAbsentChoiceKeeps;
extern int32_t gChoiceSnapshotPresent;
void SaveKeepChoicePoint(int32_t force);

// The save-slot queries, save and load commands and save points of module 4 (opcodes 1400-1420
// and 3000-3503), which the module-4 handler hands on.
void ScriptCmdSystemSave(ScriptContext* context, ScriptState* state);
