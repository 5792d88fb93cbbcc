// Program start-up before any window exists: the program's own path and base name, the run mode
// (normal, screen saver, preview), the window class name, the base folders, the defaults and the
// clocks; the single-instance check and the screen-saver command line.
#pragma once
#include <cstdint>

#include "core/window/runmode.h"
#include "platform/plat_dialog.h"
#include "platform/plat_sys.h"

// The process entry: start-up, the single-instance check, the screen-saver switches, the main
// window, then the message loop until the quit message. commandLine: the game's command line
// without the program name (for example "/SEEN0100"). Returns 0 when the program ends before
// the message loop, else the quit message's exit code.
int32_t WinMain(const char* commandLine);

void SysStartup(const char* commandLine);
// 1 when no other copy runs, 0 when one was found and brought to the front.
int32_t WinFindRunningInstance();
// Non-zero when the process must end now.
int32_t SysScreenSaverArgs();
// The screen-saver settings dialog (resource 104), modeless with its own loop until it ends. OK
// stores the layout and the machine speed and writes them to the registry ("SPECK", "SCRWIN"
// under gRegKeyPath); Cancel and the close button change nothing.
void WinScrSaverDialog();
int32_t WinScrSaverDlgProc(const PlatDlgMsg& msg);
// Non-zero on success; reports a failure in a message box.
int32_t WinCreateMainWindow();
