// The clocks of the two backends behind plat_sys.h, and what the ground asks of the hosts a
// program installs (platform/plat_hosts.h).
#pragma once

#include <cstdint>

#include "platform/plat_sys.h"

struct BoxRequest;

// The desktop front end as the program installed it: the ground reaches the display, the real
// clock and the desktop's boxes only through it. Empty in a program that installs no host (the
// tools): PlatInit then finds no display and the headless backend serves.
struct DtFrontEnd {
  bool (*ready)();  // GTK could open the display
  uint32_t (*clockNow)();
  void (*clockSleep)(uint32_t ms);
  void (*joining)(bool begin);
  void (*clockLocalTime)(PlatLocalTime* out);
  void (*timeToLocal)(int64_t unixMs, PlatLocalTime* out);
  int32_t (*boxAsk)(const BoxRequest& req);
};
inline DtFrontEnd gDtFrontEnd;

// What the headless clock brings up to each moment it reaches (virtual ms since the start): the
// headless sound device, installed with the hosts; none in a program without sound.
inline void (*gHlClockFollower)(uint64_t elapsed) = nullptr;

// Headless (platform/headless/sys_clock.cpp).
uint32_t HlClockNow();
// Virtual milliseconds since the process started; never set back, never wrapping.
uint64_t HlClockElapsed();
void HlClockSleep(uint32_t ms);
void HlClockStep(uint32_t ms);
void HlClockLocalTime(PlatLocalTime* out);

// Desktop (platform/desktop/sys_clock.cpp).
uint32_t DtClockNow();
void DtClockSleep(uint32_t ms);
// A thread's join begins or ends: meanwhile every DtClockSleep returns at once.
void DtJoining(bool begin);
void DtClockLocalTime(PlatLocalTime* out);
void DtTimeToLocal(int64_t unixMs, PlatLocalTime* out);

// Shared calendar arithmetic (platform/common/sys.cpp): days since 1970-01-01 and back.
int64_t SysDaysFromCivil(int32_t year, int32_t month, int32_t day);
void SysCivilFromDays(int64_t days, int32_t* year, int32_t* month, int32_t* day);
// Fills every field of out from milliseconds since 1970-01-01 00:00 (in whatever zone).
void SysLocalFromMs(int64_t ms, PlatLocalTime* out);
