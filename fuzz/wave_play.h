// Loads "C:\GAME\FUZZ.DAT" as a wave source and reads it over a section chosen by the input's
// first bytes (start, loop restart, repeats), as the sound channels would.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sound/wave.h"

inline int32_t FuzzWord(const uint8_t* data, size_t size, size_t at) {
  uint32_t v = 0;
  for (size_t k = 0; k < 4; ++k) v |= uint32_t{at + k < size ? data[at + k] : 0u} << (8 * k);
  return static_cast<int32_t>(v);
}

inline void FuzzPlayWave(const uint8_t* data, size_t size, int32_t resident, int32_t compressed) {
  WaveSource s;
  std::memset(&s, 0, sizeof s);
  WaveClear(&s);
  if (WaveLoadFile(&s, "C:\\GAME\\FUZZ.DAT", 0, -1, resident, compressed) && s.length > 0) {
    uint32_t length = static_cast<uint32_t>(s.length);
    s.start = static_cast<int32_t>(static_cast<uint32_t>(FuzzWord(data, size, 0)) % length);
    s.loopRestart = static_cast<int32_t>(static_cast<uint32_t>(FuzzWord(data, size, 4)) % length);
    s.end = s.length;
    s.position = s.start;
    s.repeatsLeft = size > 8 ? static_cast<int8_t>(data[8]) : -1;
    std::vector<uint8_t> buffer(32768);
    for (int i = 0; i < 4; ++i) WaveRead(&s, buffer.data(), static_cast<int32_t>(buffer.size()));
  }
  WaveFree(&s);
}
