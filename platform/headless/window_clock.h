// What the window layer takes from the system layer: the tick, the virtual clock's step, the
// scripted message-box answers; and the desktop presenter's start.
#pragma once

#include <cstdint>

uint32_t WinClockNow();
// Headless: advances the virtual clock.
void WinClockStep(int32_t ms);
// Headless: the answer of the next message box.
void WinRunnerQueueAnswer(int32_t answer);
// Starts the desktop presenter (platform/desktop); false when no display can be opened.
bool WinDesktopStart();
