// The main menu's commands: the environment popup of the debug-mode menu bar (window size, font,
// process priority, CPU load, sound output format) and its check marks; every other command goes
// to the debug menu. Alt+Enter posts the size commands too.
#pragma once
#include <cstdint>

#include "platform/plat_window.h"

constexpr int32_t kCmdFont = 40008;
constexpr int32_t kCmdPriorityCoexist = 40163;
constexpr int32_t kCmdPriorityTop = 40164;
constexpr int32_t kCmdDsFirst = 40114;  // 40114 to 40129: the sixteen output formats
constexpr int32_t kCmdDsLast = 40129;

// The Command handler of the main window: id is the command.
void WinOnCommand(int32_t id);
// Sets every check mark of the environment popup from the settings, then the debug menu's;
// nothing while the window has no menu resource.
void WinUpdateMenuChecks();
// Sets or clears an item's check mark, found by its command id; its text and greying stay.
void WinCheckMenuItem(PlatMenu menu, int32_t id, int32_t checked);
void WinCheckMenuIfEqual(PlatMenu menu, int32_t id, int32_t value, int32_t current);
