/*
 * Answers the interpreter's save, load and read-flag calls without any files, from a few globals
 * that callers can set and inspect. Save points go into a log, read flags into one array that
 * serves a single scene, and a load just pops the current process.
 */
#include "script/absent.h"

#include "script/command.h"
#include "script/proc.h"

SaveAbsentRequest gSaveAbsentLog[kSaveAbsentLogSize];
int32_t gSaveAbsentCount;

void SaveSetPoint(ScriptContext*, ScriptState*, int32_t window, int32_t type) {
  // A full log drops its oldest entry: entries 1 to 63 move down one place, the count falls to 63,
  // and the new request takes index 63.
  if (gSaveAbsentCount == kSaveAbsentLogSize) {
    for (int32_t i = 1; i < kSaveAbsentLogSize; ++i) gSaveAbsentLog[i - 1] = gSaveAbsentLog[i];
    --gSaveAbsentCount;
  }
  gSaveAbsentLog[gSaveAbsentCount++] = SaveAbsentRequest{window, type};
}

int32_t gReadAbsentScene = -1;
int32_t gReadAbsentFlags[kReadAbsentFlags];

int32_t ReadTestFlag(int32_t scene, int32_t n) {
  // With the scene left at -1, a query for scene 5 gives 2, whatever the array holds.
  if (scene != gReadAbsentScene || n < 0 || n >= kReadAbsentFlags) return 2;
  return gReadAbsentFlags[n] ? 1 : 0;
}

void ReadSetFlag(int32_t scene, int32_t n) {
  if (scene == gReadAbsentScene && n >= 0 && n < kReadAbsentFlags) gReadAbsentFlags[n] = 1;
}

// Without save files a load cannot start; the process ends as a failed load would, back to
// the script.
void SaveLoadSlot(int32_t, int32_t, int32_t) { ProcPop(); }
void SaveReturnToScene(int32_t) { ProcPop(); }

void ReadSetAll() {
  for (int32_t& f : gReadAbsentFlags) f = 1;
}
void ReadClearAll() {
  for (int32_t& f : gReadAbsentFlags) f = 0;
}

int32_t gSaveAbsentChoiceKeeps;
int32_t gChoiceSnapshotPresent;
void SaveKeepChoicePoint(int32_t) { ++gSaveAbsentChoiceKeeps; }

void ScriptCmdSystemSave(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
