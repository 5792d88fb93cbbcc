// The headless sound device's place in the virtual clock.
#pragma once

#include <cstdint>

// Plays everything due up to `elapsed` virtual milliseconds (HlClockElapsed) and hands it to the
// capture. The clock calls it each time it moves.
void HlSoundCatchUp(uint64_t elapsed);
