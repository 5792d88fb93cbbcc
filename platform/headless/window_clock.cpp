// The window layer's tick (until the system layer's clock is wired in: a counter of its own).
#include "platform/headless/window_clock.h"

namespace {
uint32_t gNow = 0;
}

uint32_t WinClockNow() { return gNow; }
void WinClockStep(int32_t ms) { gNow += static_cast<uint32_t>(ms); }
void WinRunnerQueueAnswer(int32_t) {}
bool WinDesktopStart() { return false; }
