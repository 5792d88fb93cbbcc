// The main menu's commands: the environment popup of the debug-mode menu bar (window size, font,
// process priority, CPU load, sound output format) and its check marks; every other command goes
// to the debug menu. Alt+Enter posts the size commands too.
#pragma once
#include <cstdint>

#include "resources/menu.h"

// The Command handler of the main window: id is the command.
void WinOnCommand(int32_t id);
// Sets every check mark of the environment popup from the settings, then the debug menu's;
// nothing while the window has no menu resource.
void WinUpdateMenuChecks();
