// The headless sound device: the mix is played on the virtual clock, exactly as many frames as
// the clock's milliseconds hold at the primary rate (counted from the last format change, so no
// rounding accumulates).
#include "platform/headless/sound_host.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/common/sound/mixer.h"
#include "platform/common/sound/sound_backend.h"
#include "platform/common/sys_backend.h"

namespace {

constexpr uint64_t kChunkFrames = 4096;

std::mutex gDeviceLock;
bool gOpen = false;
PlatSoundFormat gFormat{};
uint64_t gBaseMs = 0;      // virtual time of the last format change
uint64_t gBaseFrames = 0;  // frames played at the present format since then
std::vector<uint8_t> gChunk;

// Caller holds gDeviceLock.
void PlayUntil(uint64_t elapsed) {
  if (!gOpen || elapsed < gBaseMs) return;
  uint64_t due = (elapsed - gBaseMs) * static_cast<uint64_t>(gFormat.rate) / 1000;
  int32_t frameBytes = gFormat.channels * gFormat.bits / 8;
  while (gBaseFrames < due) {
    int32_t n = static_cast<int32_t>(std::min(due - gBaseFrames, kChunkFrames));
    gChunk.resize(static_cast<size_t>(n) * frameBytes);
    MixRender(gFormat, gChunk.data(), n);
    SoundPlayed(gFormat, gChunk.data(), n);
    gBaseFrames += static_cast<uint64_t>(n);
  }
}

void Restart(const PlatSoundFormat& format) {
  gFormat = format;
  gBaseMs = HlClockElapsed();
  gBaseFrames = 0;
}

}  // namespace

void HlSoundCatchUp(uint64_t elapsed) {
  std::lock_guard hold(gDeviceLock);
  PlayUntil(elapsed);
}

bool HlSoundOpen(const PlatSoundFormat& format) {
  std::lock_guard hold(gDeviceLock);
  PlatSoundFormat fixed{};
  Restart(SoundCaptureFormat(&fixed) ? fixed : format);
  gOpen = true;
  return true;
}

void HlSoundClose() {
  std::lock_guard hold(gDeviceLock);
  PlayUntil(HlClockElapsed());
  gOpen = false;
}

bool HlSoundSetFormat(const PlatSoundFormat& format) {
  std::lock_guard hold(gDeviceLock);
  PlatSoundFormat fixed{};
  if (SoundCaptureFormat(&fixed)) return false;
  PlayUntil(HlClockElapsed());
  Restart(format);
  return true;
}
