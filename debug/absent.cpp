#include "debug/absent.h"

int32_t gDbgStepKey;
MemBlock gFlagIniEntries;
int32_t gFlagIniCount;
MemBlock gFlagIniTitles[kFlagWindowCount];

int32_t DbgIsCursorOverWindow() { return 0; }
void DbgRefreshWindows(int32_t) {}
void DbgRefreshFlagWindows(int32_t) {}
void DbgKeyCopyStatus() {}
void DbgKeyEditSource() {}
void DbgKeyStepAdvance() {}
void DbgKeyRestart() {}
void DbgKeyToggleDebug() {}
void DbgKeyToggleStep() {}
void DbgKeyToggleRedrawMask() {}
void DbgKeyFlagDialog() {}
void DbgKeyReadFlagDialog() {}
void DbgKeyBankDialog() {}
void DbgKeyToggleWindows() {}
void DbgEndSnap() {}
void DbgSnapMoving(int32_t, int32_t, PlatRect*) {}
void DbgMenuCommand(int32_t) {}
void DbgUpdateMenu() {}
void DbgMsgWindowAdd(int32_t, int32_t, const char*, const char*) {}

// What the interpreter calls.
#include "script/command.h"

int32_t DbgIsWindowOpen(int32_t) { return 0; }
void DbgCallStackShowRow(int32_t, int32_t) {}
void DbgCallStackClearRow(int32_t, int32_t) {}
void DbgCallStackClearFrom(int32_t, int32_t) {}
void DbgGrpStackShowRow(int32_t, int32_t) {}
void DbgGrpStackClearRow(int32_t, int32_t) {}
void DbgGrpStackClearFrom(int32_t, int32_t) {}
void DbgExecNopCommand(ScriptContext*, ScriptState*) {
  if (gCmdOpcode != 0) gCmdUnhandled = 1;
}
void DbgExecCommand(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void DbgSaveLayouts() {}
void DbgFlagIniLoad() {}
void DbgFlagIniFree() {}
void DbgResetLayouts() {}
void DbgReopenWindows() {}
void DbgCloseAllWindows() {}
