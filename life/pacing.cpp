// The frame's pacing (clocks, then the pause before the next frame) and the volume thread that
// steps every sound output's fades.
#include "life/pacing.h"

#include "core/services/math.h"
#include "core/window/pacing.h"
#include "core/window/sizemode.h"
#include "message/message.h"
#include "platform/plat_sys.h"
#include "platform/plat_thread.h"
#include "sound/cd.h"
#include "sound/ds.h"
#include "sound/media.h"
#include "sound/movie.h"
#include "sound/waveout.h"

std::mutex gVolThreadLock;

namespace {

std::thread gVolThread;
std::atomic<int32_t> gVolThreadQuit{0};
uint32_t gVolLastTick;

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

}  // namespace

void SysFramePace() {
  if (gFontChanged) gFontChanged = 0;
  MathRandom(1);
  gTickNow = PlatTickMs();
  SysFrameTiming();
  if (gSizeMode == 5) {
    PlatSleepMs(100);
  } else if (gPriority == 1 && gMovDevice == -1 && gMediaActive.load() == 0) {
    PlatSleepMs(0);
  } else {
    PlatSleepMs(5);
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
