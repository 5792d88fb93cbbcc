// The frame's pacing (clocks, then the pause before the next frame) and the volume thread that
// steps every sound output's fades.
#include "life/pacing.h"

#include <algorithm>

#include "core/services/math.h"
#include "core/window/pacing.h"
#include "core/window/sizemode.h"
#include "graphics/font.h"
#include "message/message.h"
#include "platform/plat_sys.h"
#include "platform/plat_thread.h"
#include "platform/plat_window.h"
#include "script/frame.h"
#include "sound/cd.h"
#include "sound/ds.h"
#include "sound/media.h"
#include "sound/movie.h"
#include "sound/waveout.h"
#include "state/proc.h"

std::mutex gVolThreadLock;

namespace {

std::thread gVolThread;
std::atomic<int32_t> gVolThreadQuit{0};
uint32_t gVolLastTick;
int32_t gRestHeld;  // frame passes left to run without a rest
bool gRestDue;      // the last frame pass asked for a rest until gRestEnd
uint32_t gRestEnd;

constexpr int32_t kRestHoldFrames = 2;

void VolumeThreadMain() {
  for (;;) {
    {
      std::lock_guard<std::mutex> hold(gVolThreadLock);
      SysVolumeTick();
    }
    uint32_t now = PlatTickMs();
    gThreadClock.fetch_add(static_cast<int32_t>(now - gVolLastTick));
    gVolLastTick = now;
    PlatSleepMs(kVolumeTickMs);
    if (gVolThreadQuit.load()) return;
  }
}

// The rest after this frame pass, when the loop may take one: its end is noted, and the loop
// takes it once the messages the pass made (its paint) are handled.
bool AskRest() {
  if (gRestHeld > 0) {
    --gRestHeld;
    return false;
  }
  if (!PlatRestPossible()) return false;
  const int32_t rest = ProcRestMs();
  if (rest == 0) return false;
  int32_t cap = kRestMaxMs;
  if (gClockMaxStep > 0) cap = std::min(cap, std::max(gClockMaxStep * 4 / 5, 1));
  // The clocks count whole milliseconds: a rest of exactly the time left may end a tick before
  // the change, so it lasts one more.
  const int32_t wanted = rest == kRestUntilInput || rest >= cap ? cap : rest + 1;
  gRestEnd = PlatTickMs() + static_cast<uint32_t>(wanted);
  gRestDue = true;
  return true;
}

}  // namespace

void SysRestHold() {
  gRestHeld = kRestHoldFrames;
  gRestDue = false;
}

bool SysRestIfDue() {
  if (!gRestDue) return false;
  gRestDue = false;
  const int32_t left = static_cast<int32_t>(gRestEnd - PlatTickMs());
  if (left > 0) PlatRestUntilInput(static_cast<uint32_t>(left));
  return true;
}

void SysFramePace() {
  if (gFontChanged) gFontChanged = 0;
  MathRandom(1);
  gTickNow = PlatTickMs();
  SysFrameTiming();
  if (gSizeMode == 5) {
    PlatSleepMs(100);
  } else if (!AskRest()) {
    PlatSleepMs(gPriority == 1 && gMovDevice == -1 && gMediaActive.load() == 0 ? 0 : 5);
  }
}

void SysVolumeTick() {
  SndWaveOutStepFades();
  VolStepCdFades();
  DsStepFades();
  MediaStepFades();
}

void SysVolumeThreadStart() {
  gVolThreadQuit.store(0);
  gThreadClock.store(0);
  gVolLastTick = PlatTickMs();
  gVolThread = PlatThreadStart(VolumeThreadMain);
}

void SysVolumeThreadStop() { SysStopThread(&gVolThread, &gVolThreadQuit); }

int32_t SysVolumeThreadRunning() { return gVolThread.joinable() ? 1 : 0; }
