// The desktop clock: the host's monotonic clock as a wrapping millisecond tick, real sleeps,
// and the host's local time.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/common/sys_backend.h"
#include "platform/desktop/gtk_app.h"

namespace {

std::mutex gSleepLock;
std::condition_variable gSleepWake;
int32_t gJoining;  // threads being joined now

void FromTm(const struct tm& t, int32_t ms, PlatLocalTime* out) {
  out->year = t.tm_year + 1900;
  out->month = t.tm_mon + 1;
  out->day = t.tm_mday;
  out->weekday = t.tm_wday;
  out->hour = t.tm_hour;
  out->minute = t.tm_min;
  out->second = std::min(t.tm_sec, 59);  // a leap second is shown as :59
  out->ms = ms;
}

}  // namespace

uint32_t DtClockNow() {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

void DtClockSleep(uint32_t ms) {
  // A zero sleep is the frame loop's "nothing to wait for": waiting for the next event, or at
  // most a millisecond, keeps an idle window from taking a whole core.
  if (ms == 0) {
    DtGtkWaitEvent(1);
    return;
  }
  // While a thread is being joined every sleep ends at once, so a worker sees its quit flag
  // without waiting out its longest pause.
  std::unique_lock hold(gSleepLock);
  gSleepWake.wait_for(hold, std::chrono::milliseconds(ms), [] { return gJoining > 0; });
}

void DtJoining(bool begin) {
  {
    std::lock_guard hold(gSleepLock);
    gJoining += begin ? 1 : -1;
  }
  gSleepWake.notify_all();
}

void DtTimeToLocal(int64_t unixMs, PlatLocalTime* out) {
  int64_t secs = unixMs >= 0 ? unixMs / 1000 : -((-unixMs + 999) / 1000);
  time_t t = static_cast<time_t>(secs);
  struct tm local {};
  if (!localtime_r(&t, &local)) {
    SysLocalFromMs(unixMs, out);
    return;
  }
  FromTm(local, static_cast<int32_t>(unixMs - secs * 1000), out);
}

void DtClockLocalTime(PlatLocalTime* out) {
  using namespace std::chrono;
  DtTimeToLocal(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count(), out);
}
