// The desktop presenter (first cut: no display).
#include "platform/headless/window_clock.h"

bool WinDesktopStart() { return false; }
