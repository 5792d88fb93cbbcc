// The MP3 channels above their decoder from outside data: bytes 0 to 11 are a play request (the
// channel or a group, passes, fades and volumes, the section's start, loop restart and end in
// sixteenths of a second, a later pass count), the rest the file, put in the BGM folder. The file
// is played on the channel as the sound logic plays it; the mix is rendered, the channels polled
// and their fades stepped as the polling and volume threads would, the position read, the passes
// changed and the channel faded out and stopped; then every channel is released. Seeded with
// requests over a file of the MP3 writer.
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "fuzz/sound_input.h"
#include "platform/plat_sys.h"
#include "sound/media.h"

namespace {

constexpr size_t kRequestSize = 12;
constexpr char kPath[] = "C:\\GAME\\BGM\\FUZZ.MP3";

// A second that is a whole number of sixteenths.
double Seconds(uint8_t v) { return v / 16.0; }

void Step() {
  FuzzMixFrames(2048);
  PlatClockStep(100);
  MediaPollPass();
  MediaStepFades();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kRequestSize || size > (1u << 16)) return 0;
  FuzzSoundPut("BGM", "FUZZ.MP3", data + kRequestSize, size - kRequestSize);
  static bool ready = [] {
    std::lock_guard hold(gMediaLock);
    for (int32_t ch = 0; ch < kMediaChannelCount; ++ch) MediaClear(ch);
    return true;
  }();
  (void)ready;
  const int32_t channel = data[0] % (kMediaChannelCount + 6) - 6;  // -6 to 63
  const int32_t fade = data[2] * 10;
  MediaPlay(channel, data[1] % 4, fade, data[3] == 255 ? -1 : data[3], data[4], Seconds(data[5]),
            Seconds(data[6]), Seconds(data[7]), kPath);
  // The channel -1 chose: the first of 32 to 63 that plays.
  int32_t playing = channel;
  for (int32_t ch = 32; playing == -1 && ch < kMediaChannelCount; ++ch)
    if (MediaIsActive(ch)) playing = ch;
  for (int32_t i = 0; i < 4; ++i) Step();
  MediaGetPositionLocked(playing);
  MediaSetPlayCount(playing, data[8] % 3);
  MediaFadeFactor(playing, data[9] % (kVolFactorCount + 1), data[10], 0, fade);
  MediaIsFadingOut(playing);
  Step();
  MediaStopOrFade(playing, data[11] * 10);
  for (int32_t i = 0; i < 2; ++i) Step();
  std::lock_guard hold(gMediaLock);
  for (int32_t ch = 0; ch < kMediaChannelCount; ++ch) MediaRelease(ch);
  return 0;
}
