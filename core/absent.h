// Stand-ins for the runtime-core services that later work builds: the main menu's commands, the
// registry and input-method helpers, the start-up configuration, the system initialisation and
// shut-down, and the settings file. Each does the least its callers need.
#pragma once
#include <cstdint>

// Main menu commands: only the window-size commands (which Alt+Enter posts) and the close
// command act; every other id goes to the debug menu handler.
void WinOnCommand(int32_t id);
void WinUpdateMenuChecks();
