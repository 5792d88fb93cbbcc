// The three clocks, their advance with the CPU-load stretching, and stopping a worker thread.
#include "core/window/pacing.h"

#include "core/services/math.h"
#include "platform/plat_sys.h"
#include "platform/plat_thread.h"

int32_t gFrameClock;
int32_t gFramePrevClock;
int32_t gGameClock;
int32_t gGamePrevClock;
std::atomic<int32_t> gThreadClock{0};
int32_t gClockSkip;
int32_t gClockStarted;
int32_t gClockMaxStep = kClockMaxStepDefault;
int32_t gClockSlowDown;
int32_t gClockSpeedUp;
uint32_t gTickNow;
uint32_t gTickLast;
int32_t gCpuLoad;
int32_t gPriority = 1;

namespace {

int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Milliseconds since the last frame's timing; the tick wraps, so the difference is unsigned.
int32_t ElapsedSinceLast() { return static_cast<int32_t>(gTickNow - gTickLast); }

// The frame length the CPU-load setting asks for, at most 250 ms (worked out in 64 bits: a
// stored load or a long pause must not overflow).
int32_t StretchTarget(int32_t load, int32_t a) {
  int64_t x = a;
  int64_t b;
  switch (load) {
    case 1:
      b = x + x / 4;
      break;
    case 2:
      b = x + x / 2;
      break;
    case 3:
      b = x + x / 4 + x / 2;
      break;
    default:
      b = (int64_t{load} - 2) * x;
      break;
  }
  return static_cast<int32_t>(b > 250 ? 250 : b);
}

// The speed-up shift wraps like the 32-bit arithmetic it stands for.
int32_t ScaleLeft(int32_t v, int32_t s) {
  return static_cast<int32_t>(static_cast<uint32_t>(v) << s);
}

// Both clocks start anywhere from -16777216 to 16777214.
int32_t RandomClockStart() {
  uint32_t r = static_cast<uint32_t>(MathRandom(2));
  return static_cast<int32_t>(r % 33554431u) - 16777216;
}

}  // namespace

void SysClockStartup() {
  gTickNow = PlatTickMs();
  gTickLast = gTickNow;
  gGameClock = RandomClockStart();
  gGamePrevClock = gGameClock;
  gFrameClock = RandomClockStart();
  gFramePrevClock = gFrameClock;
  gClockSkip = 0;
  gClockStarted = 0;
  gClockMaxStep = kClockMaxStepDefault;
  gClockSlowDown = 0;
  gClockSpeedUp = 0;
}

void SysFrameTiming() {
  int32_t a = ElapsedSinceLast();
  if (gCpuLoad != 0) {
    int32_t b = StretchTarget(gCpuLoad, a);
    do {
      PlatSleepMs(1);
      gTickNow = PlatTickMs();
      a = ElapsedSinceLast();
    } while (a < b);
  }
  gGamePrevClock = gGameClock;
  gFramePrevClock = gFrameClock;
  gFrameClock = WrapAdd(gFrameClock, a);
  if (gClockStarted) {
    int64_t lessSkip = int64_t{a} - gClockSkip;
    int32_t e = lessSkip < 0           ? 0
                : lessSkip > INT32_MAX ? INT32_MAX
                                       : static_cast<int32_t>(lessSkip);
    int32_t m = gClockMaxStep;
    // Only the documented shifts are applied; another value (a damaged stored record) counts as
    // none.
    if (gClockSpeedUp >= 1 && gClockSpeedUp <= 3) {
      e = ScaleLeft(e, gClockSpeedUp);
      m = ScaleLeft(m, gClockSpeedUp);
    }
    if (gClockSlowDown == -1) {
      e = 0;
      m = 0;
    } else if (gClockSlowDown == 2 || gClockSlowDown == 3) {
      e >>= gClockSlowDown;
      m >>= gClockSlowDown;
      if (e == 0) e = 1;
      if (m == 0) m = 1;
    }
    if (m > 0 && e > m) e = m;
    gGameClock = WrapAdd(gGameClock, e);
  }
  gClockStarted = 1;
  gClockSlowDown = 0;
  gClockSpeedUp = 0;
  gClockSkip = 0;
  gTickLast = gTickNow;
}

int32_t SysRestSooner(int32_t a, int32_t b) {
  if (a == kRestUntilInput) return b;
  if (b == kRestUntilInput) return a;
  return a < b ? a : b;
}

int32_t SysRestUntilEnd(int32_t start, int32_t now, int32_t length) {
  const uint32_t since = static_cast<uint32_t>(now) - static_cast<uint32_t>(start);
  const uint32_t span = static_cast<uint32_t>(length);
  if (since >= span) return 0;
  const uint32_t left = span - since;
  return left > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(left);
}

void SysStopThread(std::thread* thread, std::atomic<int32_t>* quit) {
  if (thread->joinable()) {
    quit->store(1);
    PlatThreadJoin(thread);
  }
  *thread = std::thread();
  quit->store(0);
}
