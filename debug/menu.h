// The debug menu and hot keys: every command of the three debug pop-ups, their check marks and
// run-time texts, the function-key shortcuts the frame step runs while the game window has the
// focus, and the status text the P key puts on the clipboard.
#pragma once
#include <cstdint>

// Menu commands.
constexpr int32_t kDbgCmdDebugFlag = 40097;
constexpr int32_t kDbgCmdRestart = 40098;
constexpr int32_t kDbgCmdReadFlags = 40101;
constexpr int32_t kDbgCmdBanks = 40103;
constexpr int32_t kDbgCmdObjectsAll = 40105;
constexpr int32_t kDbgCmdObjectsUpper = 40106;  // levels 1 to 5
constexpr int32_t kDbgCmdObjectsBase = 40107;   // level 0 only
constexpr int32_t kDbgCmdObjectsNone = 40108;
constexpr int32_t kDbgCmdSerialPdt = 40130;
constexpr int32_t kDbgCmdFlags = 40132;
constexpr int32_t kDbgCmdFlagWindow0 = 40133;  // 40133 + n: flag window n
constexpr int32_t kDbgCmdBgm = 40149;
constexpr int32_t kDbgCmdShowAll = 40154;
constexpr int32_t kDbgCmdToggleWindows = 40155;
constexpr int32_t kDbgCmdResetWindows = 40156;
constexpr int32_t kDbgCmdMsgWindows = 40158;
constexpr int32_t kDbgCmdRedrawMask = 40160;
constexpr int32_t kDbgCmdRegistry = 40162;
constexpr int32_t kDbgCmdRestartSelected = 40165;
constexpr int32_t kDbgCmdSceneSelect = 40166;
constexpr int32_t kDbgCmdSettings = 40167;
constexpr int32_t kDbgCmdStepMode = 40182;

extern int32_t gDbgStepKey;  // a step key was released this frame

// A system initialisation: no step key pending, and step mode ends (the caption says so).
void DbgResetStep();

void DbgMenuCommand(int32_t id);
int32_t DbgUpdateMenu();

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
// What F9 and its menu item do: reopen the windows F9 hid, or close them all to be reopened.
void DbgKeyToggleWindowsNow();

// The status text of the P key (the clipboard's text), into out of size bytes.
void DbgFormatStatus(char* out, int32_t size);
// Memory as the tools show it: kilobytes = bytes / 1024 + 1, megabytes = kilobytes / 1024 + 1.
int32_t DbgKilobytes(uint32_t bytes);
int32_t DbgMegabytes(uint32_t bytes);
