// The headless clock: a virtual millisecond tick that only the main thread's sleeps and the
// runner's frame steps move, and a local time that follows it from a settable start. Each move
// stops at every moment a worker thread is due, brings what follows the clock (the sound device,
// where the program installed it) up to that moment and lets the due workers run
// (headless/workers.h), so sound and workers follow the clock exactly.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/common/sys_backend.h"
#include "platform/headless/sys_host.h"
#include "platform/headless/workers.h"

namespace {

std::atomic<uint32_t> gTick{0};
// Virtual milliseconds since the process started: moves with gTick but is never set or wrapped.
std::atomic<uint64_t> gElapsed{0};

// Static initialisation runs on the process's main thread.
const std::thread::id gMainThread = std::this_thread::get_id();

// The local time is kept as a moment (ms since 1970 on the headless calendar) tied to a tick.
std::mutex gLocalLock;
int64_t gLocalAtBase = SysDaysFromCivil(2000, 1, 1) * 86400000;
uint32_t gBaseTick = 0;

bool IsLeap(int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int32_t DaysInMonth(int32_t y, int32_t m) {
  static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return (m == 2 && IsLeap(y)) ? 29 : kDays[m - 1];
}

void MoveTo(uint64_t at) {
  gTick.fetch_add(static_cast<uint32_t>(at - gElapsed.load()));
  gElapsed.store(at);
  if (gHlClockFollower) gHlClockFollower(at);
}

// On the main thread: the clock moves ms forward, stopping wherever a worker is due.
void Advance(uint32_t ms) {
  uint64_t target = gElapsed.load() + ms;
  uint64_t wake = 0;
  while (HlWorkersNextWake(&wake) && wake <= target) {
    MoveTo(std::max(wake, gElapsed.load()));
    HlWorkersRunDue(gElapsed.load());
  }
  MoveTo(target);
}

}  // namespace

uint32_t HlClockNow() { return gTick.load(); }

uint64_t HlClockElapsed() { return gElapsed.load(); }

void HlClockSleep(uint32_t ms) {
  if (std::this_thread::get_id() == gMainThread) {
    Advance(ms);
  } else if (!HlWorkerSleep(gElapsed.load(), ms)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

void HlClockStep(uint32_t ms) { Advance(ms); }

void HlClockLocalTime(PlatLocalTime* out) {
  std::lock_guard lock(gLocalLock);
  uint32_t elapsed = gTick.load() - gBaseTick;  // the tick wraps; the difference does not care
  SysLocalFromMs(gLocalAtBase + elapsed, out);
}

void PlatClockSet(uint32_t tick) {
  std::lock_guard lock(gLocalLock);
  uint32_t elapsed = gTick.load() - gBaseTick;
  gLocalAtBase += elapsed;
  gBaseTick = tick;
  gTick.store(tick);
}

void PlatClockSetLocalTime(const PlatLocalTime& now) {
  int32_t year = std::clamp(now.year, 1601, 30827);
  int32_t month = std::clamp(now.month, 1, 12);
  int32_t day = std::clamp(now.day, 1, DaysInMonth(year, month));
  int64_t ms = SysDaysFromCivil(year, month, day) * 86400000 +
               int64_t{std::clamp(now.hour, 0, 23)} * 3600000 +
               int64_t{std::clamp(now.minute, 0, 59)} * 60000 +
               int64_t{std::clamp(now.second, 0, 59)} * 1000 + std::clamp(now.ms, 0, 999);
  std::lock_guard lock(gLocalLock);
  gLocalAtBase = ms;
  gBaseTick = gTick.load();
}
