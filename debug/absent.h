// Stand-ins for the developer tools while they are not built: no debug window is open, the hot
// keys and menus do nothing.
#pragma once
#include <cstdint>

#include "core/config/settings.h"
#include "core/services/mem.h"
#include "platform/plat_window.h"

// gDbgDebugFlag (F2 debug display) and gDbgStepMode (F3 single step) live in the settings file.
extern int32_t gDbgStepKey;  // the step key released this frame

int32_t DbgIsCursorOverWindow();
void DbgRefreshWindows(int32_t force);
void DbgRefreshFlagWindows(int32_t force);
void DbgKeyCopyStatus();
void DbgKeyEditSource();
void DbgKeyStepAdvance();
void DbgKeyRestart();
void DbgKeyToggleDebug();
void DbgKeyToggleStep();
void DbgKeyToggleRedrawMask();
void DbgKeyFlagDialog();
void DbgKeyReadFlagDialog();
void DbgKeyBankDialog();
void DbgKeyToggleWindows();
void DbgEndSnap();
void DbgSnapMoving(int32_t slot, int32_t edge, PlatRect* rect);
void DbgMenuCommand(int32_t id);
void DbgUpdateMenu();
// The debug message window is never open: a message row goes nowhere.
void DbgMsgWindowAdd(int32_t scene, int32_t line, const char* text, const char* detail);

// What the interpreter calls: no debug window is open, the call-stack window has no rows to
// keep, module 254 knows only its no-op and module 255 no opcode.
struct ScriptContext;
struct ScriptState;
int32_t DbgIsWindowOpen(int32_t slot);
void DbgCallStackShowRow(int32_t frame, int32_t select);
void DbgCallStackClearRow(int32_t frame, int32_t select);
void DbgCallStackClearFrom(int32_t frame, int32_t select);
// The graphics-stack window is never open either.
void DbgGrpStackShowRow(int32_t entry, int32_t select);
void DbgGrpStackClearRow(int32_t entry, int32_t select);
void DbgGrpStackClearFrom(int32_t entry, int32_t select);
void DbgExecNopCommand(ScriptContext* context, ScriptState* state);
void DbgExecCommand(ScriptContext* context, ScriptState* state);
// The debug windows' layouts stay in the settings record as they are.
void DbgSaveLayouts();
// flag.ini is not read yet: no watched variable (gFlagIniEntries holds gFlagIniCount entries)
// and no title of its own for any flag window (the windows' default titles stand).
struct FlagIniEntry {
  int32_t kind;    // variable kind code; -99 a name slot
  int32_t index;   // within its bank or view
  int32_t window;  // flag window 0..9 (others are never shown)
  int32_t cachedValue;
  MemBlock cachedText;
  MemBlock comment;  // none when the line has no comment
};
constexpr int32_t kFlagWindowCount = 10;
extern MemBlock gFlagIniEntries;
extern int32_t gFlagIniCount;
extern MemBlock gFlagIniTitles[kFlagWindowCount];
// flag.ini, the layouts and the windows: nothing to load, reset, reopen or close.
void DbgFlagIniLoad();
void DbgFlagIniFree();
void DbgResetLayouts();
void DbgReopenWindows();
void DbgCloseAllWindows();
