#include "debug/absent.h"

int32_t gDbgDebugFlag;
int32_t gDbgStepMode;
int32_t gDbgStepKey;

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
