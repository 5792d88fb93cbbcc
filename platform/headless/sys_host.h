// What the headless runner or a test sets on the headless clock. Game code does not use this.
#pragma once

#include <cstdint>

#include "platform/plat_sys.h"

// Puts the virtual clock at a tick (e.g. just before the wrap). The local time keeps its
// place: it moves only as the clock moves afterwards.
void PlatClockSet(uint32_t tick);
// The local time at the clock's present tick; PlatGetLocalTime moves forward from it. The
// weekday is worked out from the date (the given one is ignored). Fields out of range are
// clamped to the nearest valid value.
void PlatClockSetLocalTime(const PlatLocalTime& now);
