// What the window layer takes from the system layer: the tick and the virtual clock's step; and
// the desktop presenter's start.
#pragma once

#include <cstdint>

uint32_t WinClockNow();
// Headless: advances the virtual clock.
void WinClockStep(int32_t ms);
// Starts the desktop presenter (platform/desktop); false when no display can be opened.
bool WinDesktopStart();
