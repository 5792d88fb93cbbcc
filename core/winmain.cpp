/*
 * Chains the start-up steps; the last three before the loop can each return early.
 */
#include "core/winmain.h"

#include "core/startup.h"
#include "core/window.h"

int32_t WinMain(const char* commandLine) {
  SysStartup(commandLine);
  if (!WinFindRunningInstance()) return 0;
  if (SysScreenSaverArgs()) return 0;
  if (!WinCreateMainWindow()) return 0;
  return WinMessageLoop();
}
