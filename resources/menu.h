// Menu templates of the main window. Menu 105 (the menu bar of debug mode) holds the environment
// popup (window size, font, process priority, CPU load, sound output format) and the three debug
// pop-ups (debug, windows, status).
#pragma once
#include <cstdint>

#include "platform/plat_window.h"

// The template of a menu resource and its entry count; null for an id that has none.
const PlatMenuTemplate* ResMenuTemplate(int32_t id, int32_t* count);
