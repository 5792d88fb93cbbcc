// What the headless sound device played, read back from its WAV capture; and a test fixture that
// opens the device with a capture and closes it again. Header only, for test programs.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/services/bytes.h"
#include "platform/plat_sound.h"
#include "tests/support/clock_state.h"

struct Captured {
  bool ok = false;
  PlatSoundFormat format{};
  std::vector<uint8_t> data;
};

// A capture file: the 44-byte header the device writes, then the samples.
inline Captured ReadCapture(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Captured c;
  if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVEfmt ", 8) != 0 || std::memcmp(b.data() + 36, "data", 4) != 0)
    return c;
  auto u16 = [&](size_t at) { return static_cast<int32_t>(ReadU16(&b[at])); };
  auto u32 = [&](size_t at) { return ReadU32(&b[at]); };
  c.format = {u16(22), u16(34), static_cast<int32_t>(u32(24))};
  uint32_t bytes = u32(40);
  c.ok = u16(20) == 1 && bytes == b.size() - 44 && u32(4) == bytes + 36 &&
         u32(28) == static_cast<uint32_t>(c.format.rate * c.format.channels * c.format.bits / 8);
  c.data.assign(b.begin() + 44, b.end());
  return c;
}

// One 16-bit or 8-bit sample of a capture as a number.
inline int32_t CapturedSample(const Captured& c, int32_t frame, int32_t channel) {
  size_t i = static_cast<size_t>(frame) * c.format.channels + channel;
  if (c.format.bits == 16) return ReadI16(&c.data[2 * i]);
  return c.data[i];
}

// 16-bit sine tones one after the other, `seconds` each, interleaved over `channels`: music
// whose place can be told from the captured output by its pitch (CapturedFrequency).
inline std::vector<int16_t> ToneSegments(const std::vector<int32_t>& hz, double seconds,
                                         int32_t channels, int32_t rate) {
  std::vector<int16_t> out;
  int32_t per = static_cast<int32_t>(seconds * rate);
  for (int32_t f : hz)
    for (int32_t i = 0; i < per; ++i) {
      auto v = static_cast<int16_t>(8000.0 * std::sin(6.283185307179586 * f * i / rate));
      for (int32_t ch = 0; ch < channels; ++ch) out.push_back(v);
    }
  return out;
}

// The pitch of the first channel between two moments (seconds from the start of the capture),
// from the span of its upward zero crossings, to the nearest 10 Hz; 0 for silence.
inline int32_t CapturedFrequency(const Captured& c, double from, double to) {
  int32_t first = static_cast<int32_t>(from * c.format.rate);
  int32_t frames = static_cast<int32_t>(c.data.size() / (c.format.channels * c.format.bits / 8));
  int32_t last = std::min(static_cast<int32_t>(to * c.format.rate), frames);
  int32_t zero = c.format.bits == 16 ? 0 : 128;
  int32_t rises = 0, firstRise = -1, lastRise = -1, loud = 0;
  for (int32_t i = first + 1; i < last; ++i) {
    int32_t a = CapturedSample(c, i - 1, 0) - zero, b = CapturedSample(c, i, 0) - zero;
    if (a < 0 && b >= 0) {
      ++rises;
      lastRise = i;
      if (firstRise < 0) firstRise = i;
    }
    loud += std::abs(b) > (c.format.bits == 16 ? 1000 : 4) ? 1 : 0;
  }
  if (rises < 2 || loud < (last - first) / 8) return 0;
  double hz = (rises - 1) * static_cast<double>(c.format.rate) / (lastRise - firstRise);
  return static_cast<int32_t>(hz / 10 + 0.5) * 10;
}

class SoundCapture : public ::testing::Test {
 protected:
  // Opens the device capturing into a new file and sets the primary format. The clocks start as a
  // test starts them: the frames a millisecond of the virtual clock mixes (22 or 23 at 22050 Hz)
  // depend on the tick it begins at.
  void Begin(const PlatSoundFormat& format) {
    SupportClocksReset();
    char name[] = "/tmp/marrowline-capture-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    path_ = name;
    ASSERT_TRUE(PlatSoundCaptureStart(path_.c_str()));
    ASSERT_TRUE(PlatSoundOpen());
    ASSERT_TRUE(PlatSoundSetFormat(format));
  }
  // Closes the device and reads what it played.
  Captured End() {
    PlatSoundClose();
    Captured c = ReadCapture(path_);
    EXPECT_TRUE(c.ok);
    std::remove(path_.c_str());
    return c;
  }
  void TearDown() override {
    PlatSoundClose();
    if (!path_.empty()) std::remove(path_.c_str());
  }

 private:
  std::string path_;
};
