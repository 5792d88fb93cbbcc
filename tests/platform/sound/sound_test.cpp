// The sound device on the headless backend: buffers mixed on the virtual clock and captured.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/common/sound/mixer.h"
#include "platform/plat_sound.h"
#include "platform/plat_sys.h"
#include "tests/support/sound_capture.h"

namespace {

// Checks mixing, format conversion, cursors and locks against values worked out by hand. A typical
// test calls Begin with the primary format, creates and fills buffers, plays them, steps the clock
// so that the device mixes, releases the buffers and reads the capture that End returns. The
// capture covers the time stepped between Begin and End, and buffers can be made only while that
// device is open. Ramp supplies bytes that change from frame to frame, so a shifted or dropped
// frame shows up, and Fill writes such data through a lock.
std::vector<uint8_t> Ramp(int32_t bytes, int32_t bits) {
  std::vector<uint8_t> v(static_cast<size_t>(bytes));
  for (int32_t i = 0; i < bytes; ++i)
    v[static_cast<size_t>(i)] =
        static_cast<uint8_t>(bits == 8 ? (i * 7 + 3) & 0xFF : (i * 37 + (i >> 1) * 11) & 0xFF);
  return v;
}

// A lock that passes the end of the buffer comes back as two pieces, so the data is split at na
// and the rest goes to b. Without a second piece b is null, hence the check of nb before the copy.
// A refused lock marks the test as failed but leaves only this helper; the caller carries on.
void Fill(PlatSound s, int32_t offset, const std::vector<uint8_t>& data) {
  uint8_t *a = nullptr, *b = nullptr;
  int32_t na = 0, nb = 0;
  ASSERT_TRUE(PlatSoundLock(s, offset, static_cast<int32_t>(data.size()), &a, &na, &b, &nb));
  std::memcpy(a, data.data(), static_cast<size_t>(na));
  if (nb > 0) std::memcpy(b, data.data() + na, static_cast<size_t>(nb));
  PlatSoundUnlock(s);
}

int32_t At(const Captured& c, int32_t frame, int32_t channel) {
  return CapturedSample(c, frame, channel);
}

TEST_F(SoundCapture, ASourceInThePrimaryFormatAtFullVolumeComesOutUnchanged) {
  const PlatSoundFormat formats[] = {
      {1, 8, 11025}, {2, 8, 22050}, {1, 16, 44100}, {2, 16, 48000}, {2, 16, 22050}};
  for (const PlatSoundFormat& f : formats) {
    Begin(f);
    int32_t block = f.channels * f.bits / 8;
    int32_t frames = f.rate / 10;  // 100 ms
    std::vector<uint8_t> data = Ramp(frames * block, f.bits);
    PlatSound s = PlatSoundCreate(f, frames * block);
    ASSERT_NE(s, nullptr);
    Fill(s, 0, data);
    ASSERT_TRUE(PlatSoundPlay(s, false));
    PlatClockStep(250);
    PlatSoundRelease(s);
    Captured c = End();
    ASSERT_EQ(c.format.channels, f.channels);
    ASSERT_EQ(c.format.bits, f.bits);
    ASSERT_EQ(c.format.rate, f.rate);
    // Whole frames only: 250 ms at 11025 would be 2756.25 frames and gives 2756. Asserting the
    // size first also keeps the comparison below inside the captured data.
    ASSERT_EQ(c.data.size(), static_cast<size_t>(f.rate / 4 * block));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), c.data.begin())) << f.rate;
    // 8-bit samples are unsigned around 0x80 and 16-bit ones signed around 0, so silence after the
    // buffer's end depends on the output format.
    uint8_t silence = f.bits == 8 ? 0x80 : 0;
    for (size_t i = data.size(); i < c.data.size(); ++i)
      ASSERT_EQ(c.data[i], silence) << f.rate << " byte " << i;
  }
}

TEST_F(SoundCapture, ChannelsBitsAndRatesAreConverted) {
  Begin({2, 16, 22050});
  // 8-bit mono at half the rate: every source frame covers two output frames, the second one
  // half-way to the next sample.
  PlatSound s = PlatSoundCreate({1, 8, 11025}, 4);
  Fill(s, 0, {0x80, 0xC0, 0x00, 0xFF});
  PlatSoundPlay(s, false);
  PlatClockStep(1);  // 22 frames
  PlatSoundRelease(s);
  Captured c = End();
  // The source bytes become 0, 16384, -32768 and 32512, as (byte - 128) * 256. Between them lie
  // the midpoints, such as (16384 - 32768) / 2 = -8192. The last sample has no successor in a
  // buffer that does not loop, so it is held for its second frame, and silence follows.
  const int32_t want[] = {0, 8192, 16384, -8192, -32768, -128, 32512, 32512, 0};
  for (int32_t f = 0; f < 9; ++f) {
    EXPECT_EQ(At(c, f, 0), want[f]) << f;
    EXPECT_EQ(At(c, f, 1), want[f]) << f;
  }
}

TEST_F(SoundCapture, StereoIsAveragedIntoAMonoOutput) {
  Begin({1, 16, 22050});
  PlatSound s = PlatSoundCreate({2, 16, 22050}, 8);
  Fill(s, 0, {0x00, 0x10, 0x00, 0x30, 0x00, 0x80, 0x00, 0x80});  // (4096, 12288), (-32768 x 2)
  PlatSoundPlay(s, false);
  PlatClockStep(1);
  PlatSoundRelease(s);
  Captured c = End();
  // (4096 + 12288) / 2 = 8192. The next frame adds up to -65536 before halving, so the sum needs
  // more than 16 bits. The buffer holds two frames, which leaves frame 2 silent.
  EXPECT_EQ(At(c, 0, 0), 8192);
  EXPECT_EQ(At(c, 1, 0), -32768);
  EXPECT_EQ(At(c, 2, 0), 0);
}

TEST_F(SoundCapture, VolumeAndPanScaleEachSideAndTheSumIsClipped) {
  // Volume and pan are in hundredths of a decibel, and a positive pan lowers the left side only.
  // For pan 2000 the left gain is 6554, so each source gives (16000 * 6554) >> 16 = 1600 and the
  // pair 3200. The expected values shift before doubling because each source is scaled before the
  // sum.
  struct Case {
    int32_t volume, pan;
    int32_t left, right;  // of a full-scale 16000 sample played twice at once
  } cases[] = {
      {0, 0, 32000, 32000},
      {-600, 0, 2 * ((16000 * MixGain(-600)) >> 16), 2 * ((16000 * MixGain(-600)) >> 16)},
      {0, 2000, 2 * ((16000 * MixGain(-2000)) >> 16), 32000},
      {0, -10000, 32000, 0},
      {-10000, 0, 0, 0},
  };
  for (const Case& k : cases) {
    Begin({2, 16, 22050});
    PlatSound a = PlatSoundCreate({1, 16, 22050}, 2);
    PlatSound b = PlatSoundCreate({1, 16, 22050}, 2);
    for (PlatSound s : {a, b}) {
      // One looping frame makes a constant signal, so the frame number read below does not matter
      // as long as it lies within the 22 mixed.
      Fill(s, 0, {0x80, 0x3E});  // 16000
      PlatSoundSetVolume(s, k.volume);
      PlatSoundSetPan(s, k.pan);
      PlatSoundPlay(s, true);
    }
    PlatClockStep(1);
    PlatSoundRelease(a);
    PlatSoundRelease(b);
    Captured c = End();
    EXPECT_EQ(At(c, 5, 0), k.left) << k.volume << " " << k.pan;
    EXPECT_EQ(At(c, 5, 1), k.right) << k.volume << " " << k.pan;
  }
  // Three at full volume: 48000 clips to 32767.
  Begin({1, 16, 22050});
  std::vector<PlatSound> three;
  for (int i = 0; i < 3; ++i) {
    three.push_back(PlatSoundCreate({1, 16, 22050}, 2));
    Fill(three.back(), 0, {0x80, 0x3E});
    PlatSoundPlay(three.back(), true);
  }
  PlatClockStep(1);
  for (PlatSound s : three) PlatSoundRelease(s);
  EXPECT_EQ(At(End(), 3, 0), 32767);
}

TEST_F(SoundCapture, TheGainCurveIsTenToTheVolumeOverTwoThousand) {
  EXPECT_EQ(MixGain(0), 65536);
  // 6553.6 rounded to nearest.
  EXPECT_EQ(MixGain(-2000), 6554);  // a tenth
  EXPECT_EQ(MixGain(-602), 32770);  // about a half
  // The formula alone would give 0.66 here, which rounds to 1; the bottom of the range is cut to
  // true silence instead. Volumes below it stay at 0, and those above 0 do not amplify.
  EXPECT_EQ(MixGain(-10000), 0);
  EXPECT_EQ(MixGain(-20000), 0);
  EXPECT_EQ(MixGain(5), 65536);
}

TEST_F(SoundCapture, CursorsMoveAtTheBuffersRateInWholeFrames) {
  Begin({2, 16, 44100});
  PlatSound loop = PlatSoundCreate({2, 16, 22050}, 22050 * 4);  // one second
  PlatSound once = PlatSoundCreate({1, 8, 11025}, 1103);        // 100 ms and a frame
  PlatSound fast = PlatSoundCreate({1, 16, 22050}, 22050 * 2);
  // Changes the playing speed but not the format: a frame is still 2 bytes, and 40 ms now covers
  // 1764 frames instead of 882.
  PlatSoundSetFrequency(fast, 44100);
  for (PlatSound s : {loop, fast}) PlatSoundPlay(s, true);
  PlatSoundPlay(once, false);
  int32_t play = -1, write = -1;
  bool playing = false;
  PlatClockStep(40);
  ASSERT_TRUE(PlatSoundGetCursor(loop, &play, &write));
  // Cursors are byte offsets: 40 ms at 22050 is 882 frames of 4 bytes. The write cursor stands one
  // frame ahead of the play cursor.
  EXPECT_EQ(play, 882 * 4);
  EXPECT_EQ(write, 883 * 4);
  PlatSoundGetCursor(once, &play, nullptr);
  EXPECT_EQ(play, 441);
  PlatSoundGetCursor(fast, &play, nullptr);
  EXPECT_EQ(play, 1764 * 2);
  PlatClockStep(1000);  // the looping buffer goes round; the other one ended
  PlatSoundGetCursor(loop, &play, nullptr);
  // 1040 ms is 22932 frames, and 22932 - 22050 = 882, the same place one round later.
  EXPECT_EQ(play, 882 * 4);
  ASSERT_TRUE(PlatSoundGetStatus(once, &playing));
  EXPECT_FALSE(playing);
  PlatSoundGetCursor(once, &play, nullptr);
  // A buffer that runs out goes back to its start, unlike one that is stopped, as the loop below
  // shows.
  EXPECT_EQ(play, 0);
  PlatSoundStop(loop);
  PlatClockStep(100);
  PlatSoundGetCursor(loop, &play, nullptr);
  EXPECT_EQ(play, 882 * 4);  // a stop keeps the cursor
  PlatSoundGetStatus(loop, &playing);
  EXPECT_FALSE(playing);
  for (PlatSound s : {loop, once, fast}) PlatSoundRelease(s);
  End();
}

TEST_F(SoundCapture, LocksGiveTwoPiecesAcrossTheEndAndRefuseWhatIsOutside) {
  Begin({2, 16, 22050});
  PlatSound s = PlatSoundCreate({2, 16, 22050}, 400);
  // A lock may start anywhere inside the buffer, even within a frame, and may cover at most the
  // whole buffer. From 300, 200 bytes give 100 up to the end and 100 from the start. An offset
  // equal to the size, a negative one and a length of zero are refused.
  struct Case {
    int32_t offset, bytes;
    bool ok;
    int32_t first, second;
  } cases[] = {
      {0, 400, true, 400, 0},   {100, 100, true, 100, 0}, {300, 200, true, 100, 100},
      {399, 400, true, 1, 399}, {400, 4, false, 0, 0},    {-4, 4, false, 0, 0},
      {0, 401, false, 0, 0},    {0, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    uint8_t *a = nullptr, *b = nullptr;
    int32_t na = -1, nb = -1;
    bool ok = PlatSoundLock(s, c.offset, c.bytes, &a, &na, &b, &nb);
    ASSERT_EQ(ok, c.ok) << c.offset << " " << c.bytes;
    if (!ok) continue;
    EXPECT_EQ(na, c.first);
    EXPECT_EQ(nb, c.second);
    EXPECT_EQ(b == nullptr, c.second == 0);
    PlatSoundUnlock(s);
  }
  PlatSoundRelease(s);
  End();
}

TEST_F(SoundCapture, BadFormatsAndSizesMakeNoBuffer) {
  // A frame here is 4 bytes, so 12 bytes would be a good size and the first three calls fail on
  // channels, bits and rate alone.
  Begin({2, 16, 22050});
  EXPECT_EQ(PlatSoundCreate({3, 16, 22050}, 12), nullptr);
  EXPECT_EQ(PlatSoundCreate({2, 12, 22050}, 12), nullptr);
  EXPECT_EQ(PlatSoundCreate({2, 16, 50}, 12), nullptr);
  EXPECT_EQ(PlatSoundCreate({2, 16, 22050}, 6), nullptr);  // not whole frames
  EXPECT_EQ(PlatSoundCreate({2, 16, 22050}, 0), nullptr);
  EXPECT_FALSE(PlatSoundSetFormat({2, 16, 1}));
  End();
  EXPECT_EQ(PlatSoundCreate({2, 16, 22050}, 4), nullptr);  // no device
}

// The fill follows the buffer's own format: the 16-bit buffer gets zeros although the primary is
// 8-bit.
TEST_F(SoundCapture, NewBuffersHoldSilence) {
  Begin({1, 8, 22050});
  PlatSound eight = PlatSoundCreate({2, 8, 22050}, 8);
  PlatSound sixteen = PlatSoundCreate({2, 16, 22050}, 8);
  uint8_t *a = nullptr, *b = nullptr;
  int32_t na = 0, nb = 0;
  ASSERT_TRUE(PlatSoundLock(eight, 0, 8, &a, &na, &b, &nb));
  EXPECT_EQ(std::vector<uint8_t>(a, a + 8), std::vector<uint8_t>(8, 0x80));
  PlatSoundUnlock(eight);
  ASSERT_TRUE(PlatSoundLock(sixteen, 0, 8, &a, &na, &b, &nb));
  EXPECT_EQ(std::vector<uint8_t>(a, a + 8), std::vector<uint8_t>(8, 0));
  PlatSoundUnlock(sixteen);
  PlatSoundRelease(eight);
  PlatSoundRelease(sixteen);
  End();
}

TEST_F(SoundCapture, TheCaptureKeepsTheFormatOfItsFirstSample) {
  Begin({2, 16, 22050});
  PlatClockStep(100);
  ASSERT_TRUE(PlatSoundSetFormat({1, 8, 11025}));
  PlatSoundFormat f{};
  ASSERT_TRUE(PlatSoundGetFormat(&f));
  EXPECT_EQ(f.rate, 11025);  // what the game asked for
  PlatClockStep(100);
  Captured c = End();
  EXPECT_EQ(c.format.rate, 22050);
  EXPECT_EQ(c.format.channels, 2);
  // Both 100 ms stretches count, 4410 frames of 4 bytes at 22050. Sound made after the format
  // change is thus converted to the first format, so that one capture never mixes two layouts.
  EXPECT_EQ(c.data.size(), static_cast<size_t>(4410 * 4));
}

}  // namespace
