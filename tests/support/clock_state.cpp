/*
 * Resets the platform's virtual clock first and then the globals derived from it, so tests do not
 * inherit each other's time.
 */
#include "tests/support/clock_state.h"

#include "core/window/pacing.h"
#include "platform/headless/sys_host.h"
#include "platform/plat_sys.h"

void SupportClocksReset() {
  PlatClockSet(0);
  // Weekday 6 is Saturday, counted from Sunday as 0, which fits this date.
  PlatClockSetLocalTime(PlatLocalTime{.year = 2000,
                                      .month = 1,
                                      .day = 1,
                                      .weekday = 6,
                                      .hour = 0,
                                      .minute = 0,
                                      .second = 0,
                                      .ms = 0});
  gFrameClock = gFramePrevClock = 0;
  gGameClock = gGamePrevClock = 0;
  gThreadClock = 0;
  gClockSkip = gClockStarted = gClockSlowDown = gClockSpeedUp = 0;
  gClockMaxStep = kClockMaxStepDefault;
  // Read after PlatClockSet, so both ticks start from the reset clock.
  gTickNow = gTickLast = PlatTickMs();
  gCpuLoad = 0;
  gPriority = 1;
}
