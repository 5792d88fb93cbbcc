// What the window layer takes from the system layer.
#include "platform/common/window/window_clock.h"

#include "platform/plat_sys.h"

uint32_t WinClockNow() { return PlatTickMs(); }

void WinClockStep(int32_t ms) { PlatClockStep(static_cast<uint32_t>(ms)); }
