// Saying a fault of the configuration or of the start-up: one English line on the error stream,
// and where the system shows a box of its own (its Japanese text), that box carrying the line too.
#pragma once
#include "platform/plat_box.h"

// Says a fault in one line on the error stream; form's one "%s" is the host place of path (a path
// as the game names it). With own, the system's own box text (Shift-JIS), that box is shown too
// with the line under its text: one box for the fault, which a player without Japanese reads.
void ConfigSayFault(const char* form, const char* path, const char* own = nullptr,
                    const char* caption = nullptr, PlatBoxIcon icon = PlatBoxIcon::None);
