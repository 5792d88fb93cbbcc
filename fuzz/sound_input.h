// For fuzz targets that play outside data through the sound output: the game folder mounted
// and the output opened once, the input put there as a file, and the mix rendered as the
// output would pull it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/common/sound/mixer.h"
#include "platform/plat_sound.h"
#include "tests/support/fuzz_folder.h"

// Writes the bytes as <folder>\<name> in the game folder, mounting the folder and opening the
// sound output on the first call.
inline void FuzzSoundPut(const char* folder, const char* name, const uint8_t* data, size_t size) {
  static bool ready = [] {
    FuzzFolderSetUp();
    return PlatSoundOpen();
  }();
  (void)ready;
  FuzzFolderPut(folder, name, data, size);
}

// Renders one output buffer of `frames` stereo 16-bit frames at 22050 Hz.
inline void FuzzMixFrames(int32_t frames) {
  const PlatSoundFormat format{.channels = 2, .bits = 16, .rate = 22050};
  std::vector<uint8_t> out(static_cast<size_t>(frames) * 4);
  MixRender(format, out.data(), frames);
}
