// Menu templates of the main window. Menu 105 (the menu bar of debug mode) holds the environment
// popup (window size, font, process priority, CPU load, sound output format) and the three debug
// pop-ups (debug, windows, status).
#pragma once
#include <cstdint>

#include "platform/plat_window.h"

// Commands of the environment popup's items (the window sizes are in core/window/sizemode.h).
constexpr int32_t kCmdFont = 40008;
constexpr int32_t kCmdPriorityCoexist = 40163;
constexpr int32_t kCmdPriorityTop = 40164;
constexpr int32_t kCmdDsFirst = 40114;  // 40114 to 40129: the sixteen output formats
constexpr int32_t kCmdDsLast = 40129;

// The template of a menu resource and its entry count; null for an id that has none.
const PlatMenuTemplate* ResMenuTemplate(int32_t id, int32_t* count);
