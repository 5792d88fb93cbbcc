// CD audio read ahead of the mix on a headless disc: a drive whose reads are slow delays the CD's
// own sound and nothing else, the CD then goes on from where the drive was, and a stop or a new
// play never waits for a read in progress.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/common/files/optical_host.h"
#include "platform/plat_cdaudio.h"
#include "platform/plat_file.h"
#include "platform/plat_sound.h"
#include "platform/plat_sys.h"
#include "tests/support/sound_capture.h"
#include "tests/support/sound_writers.h"

namespace {

constexpr int32_t kRate = 44100;

// One second at `hz` on one side of a stereo pair, silence on the other.
std::vector<int16_t> OneSide(int32_t hz, int32_t side) {
  const std::vector<int16_t> tone = ToneSegments({hz}, 1.0, 1, kRate);
  std::vector<int16_t> out(tone.size() * 2, 0);
  for (size_t i = 0; i < tone.size(); ++i) out[i * 2 + side] = tone[i];
  return out;
}

// Frames of the capture in [from, to) seconds whose sample on `side` is loud.
int32_t LoudFrames(const Captured& c, int32_t side, double from, double to) {
  int32_t loud = 0;
  for (int32_t f = static_cast<int32_t>(from * kRate); f < static_cast<int32_t>(to * kRate); ++f)
    loud += std::abs(CapturedSample(c, f, side)) > 1000 ? 1 : 0;
  return loud;
}

class CdAudioTest : public SoundCapture {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/marrowline-cdaudio-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    // Track 2: a second at 1000 Hz on the right; the channel beside it plays 500 Hz on the left.
    track_ = OneSide(1000, 1);
    WriteTrack2(track_);
    ASSERT_TRUE(PlatMount("Q:\\", dir_.c_str(), PlatDriveType::CdRom));
    PlatCdSetAudioTracks('Q', 1);
    Begin({2, 16, kRate});
    const std::vector<int16_t> beside = OneSide(500, 0);
    beside_ = PlatSoundCreate({2, 16, kRate}, static_cast<int32_t>(beside.size() * 2));
    ASSERT_NE(beside_, nullptr);
    uint8_t *a = nullptr, *b = nullptr;
    int32_t na = 0, nb = 0;
    ASSERT_TRUE(PlatSoundLock(beside_, 0, PlatSoundBytes(beside_), &a, &na, &b, &nb));
    std::memcpy(a, beside.data(), static_cast<size_t>(na));
    PlatSoundUnlock(beside_);
    ASSERT_TRUE(PlatSoundPlay(beside_, true));
  }
  void TearDown() override {
    PlatCdStop();  // a play a test leaves running would go on into the next test's sound
    PlatSoundRelease(beside_);
    SoundCapture::TearDown();
    PlatCdSetReadDelay('Q', 0);
    PlatCdClearAudioTracks();
    PlatUnmountAll();
    std::filesystem::remove_all(dir_);
  }
  // The disc's track 2 (read when a play starts): 44100 Hz stereo samples.
  void WriteTrack2(const std::vector<int16_t>& samples) {
    WavSpec spec;
    spec.rate = kRate;
    spec.data = SoundPcm16(samples);
    const SoundBytes bytes = WavWrite(spec);
    std::ofstream(dir_ + "/TRACK02.WAV", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // The clock moves in frames of 10 ms, as the player's would.
  static void Frames(int32_t ms) {
    for (int32_t t = 0; t < ms; t += 10) PlatClockStep(10);
  }
  std::string dir_;
  std::vector<int16_t> track_;
  PlatSound beside_ = nullptr;
};

TEST_F(CdAudioTest, ASlowDriveDelaysOnlyTheCdWhichThenPlaysOnFromWhereItWas) {
  PlatCdSetReadDelay('Q', 300);  // every read of the disc takes 0.3 s
  ASSERT_TRUE(PlatCdPlay('Q', 2, 0, 3, 0));
  Frames(200);
  int32_t track = 0, frame = -1;
  ASSERT_TRUE(PlatCdGetPosition(&track, &frame));
  EXPECT_EQ(track, 2);
  EXPECT_EQ(frame, 0);  // nothing heard yet
  EXPECT_TRUE(PlatCdIsPlaying());
  Frames(800);
  PlatCdStop();
  Captured c = End();
  ASSERT_TRUE(c.ok);
  // The channel beside the CD plays on through every slow read.
  for (double at = 0.0; at < 0.95; at += 0.1)
    EXPECT_EQ(CapturedFrequency(c, at, at + 0.1), 500) << at;
  // The CD is silent until its first read is done, then plays what the drive gave.
  EXPECT_EQ(LoudFrames(c, 1, 0.0, 0.29), 0);
  EXPECT_GT(LoudFrames(c, 1, 0.3, 0.4), 2000);
  int32_t first = 0;
  while (first < static_cast<int32_t>(c.data.size() / 4) && CapturedSample(c, first, 1) == 0)
    ++first;
  // The track's first sample is 0: the first sound heard is its second, and on from there.
  for (int32_t k = 0; k < 4000; ++k)
    ASSERT_EQ(CapturedSample(c, first + k, 1), track_[(k + 1) * 2 + 1]) << k;
}

TEST_F(CdAudioTest, ATrackLongerThanTheReadAheadPlaysWholeAndInOrder) {
  // 200 disc frames (2.67 s) of samples that differ from their neighbours, on the right: the
  // reader's second of read-ahead is filled and drained across its end twice.
  std::vector<int16_t> ramp(588 * 200 * 2, 0);
  for (size_t f = 0; f < ramp.size() / 2; ++f)
    ramp[f * 2 + 1] = static_cast<int16_t>(1 + f % 30000);
  WriteTrack2(ramp);
  ASSERT_TRUE(PlatCdPlay('Q', 2, 0, 3, 0));
  Frames(3000);
  PlatCdStop();
  Captured c = End();
  ASSERT_TRUE(c.ok);
  const int32_t frames = static_cast<int32_t>(c.data.size() / 4);
  int32_t first = 0;
  while (first < frames && CapturedSample(c, first, 1) == 0) ++first;
  ASSERT_LE(first + static_cast<int32_t>(ramp.size() / 2), frames);
  for (size_t f = 0; f < ramp.size() / 2; ++f)
    ASSERT_EQ(CapturedSample(c, first + static_cast<int32_t>(f), 1), ramp[f * 2 + 1]) << f;
}

TEST_F(CdAudioTest, AStopOrANewPlayDoesNotWaitForAReadInProgress) {
  PlatCdSetReadDelay('Q', 3600000);  // a drive that does not answer
  ASSERT_TRUE(PlatCdPlay('Q', 2, 0, 3, 0));
  Frames(100);
  PlatCdStop();
  EXPECT_FALSE(PlatCdIsPlaying());
  PlatCdSetReadDelay('Q', 0);
  ASSERT_TRUE(PlatCdPlay('Q', 2, 0, 3, 0));  // the waiting reader ends, a new one reads
  Frames(200);
  Captured c = End();
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(LoudFrames(c, 1, 0.0, 0.1), 0);
  EXPECT_GT(LoudFrames(c, 1, 0.1, 0.3), 5000);
  EXPECT_EQ(CapturedFrequency(c, 0.0, 0.3), 500);
}

}  // namespace
