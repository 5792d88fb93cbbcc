// CD-DA on the headless drive: the game CD found by its disc-mark file, TMSF ranges with a loop
// point, the poll, faded and immediate stops, and the CD's own volume control in the mix.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/window/pacing.h"
#include "life/pacing.h"
#include "platform/common/files/optical_host.h"
#include "platform/plat_file.h"
#include "platform/plat_sound.h"
#include "platform/plat_sys.h"
#include "sound/cd.h"
#include "sound/ds.h"
#include "tests/support/sound_capture.h"
#include "tests/support/sound_writers.h"

namespace {

constexpr int32_t kDriveQ = 'Q' - 'A';

class CdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/marrowline-cd-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    std::filesystem::create_directories(dir_ + "/disc");
    std::ofstream(dir_ + "/disc/diskmark.env") << "mark";
    // Track 2: a second at 500 Hz; track 3: a second at 1000 Hz; track 1 holds the data.
    track2_ = ToneSegments({500}, 1.0, 2, 44100);
    PutTrack("TRACK02.WAV", track2_);
    PutTrack("Track03.wav", ToneSegments({1000}, 1.0, 2, 44100));
    ASSERT_TRUE(PlatMount("Q:\\", (dir_ + "/disc").c_str(), PlatDriveType::CdRom));
    PlatCdSetAudioTracks('Q', 2);
    Start();
  }
  void TearDown() override {
    Stop();
    PlatCdClearAudioTracks();
    PlatUnmountAll();
    std::filesystem::remove_all(dir_);
  }
  void PutTrack(const std::string& name, const std::vector<int16_t>& samples) {
    WavSpec spec;
    spec.rate = 44100;
    spec.data = SoundPcm16(samples);
    SoundBytes bytes = WavWrite(spec);
    std::ofstream(dir_ + "/disc/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  void Start() {
    capture_ = dir_ + "/capture.wav";
    ASSERT_TRUE(PlatSoundCaptureStart(capture_.c_str()));
    gDsFormatCode = 2048;
    DsInit();
    CdInit();
    CdSetMarkFile("DISKMARK");
    CdSetVolumeMethod(0);
    CdSetVolumeFades(1);
    SysVolumeThreadStart();
  }
  void Stop() {
    SysVolumeThreadStop();
    CdTerm();
    DsTerm();
  }
  Captured Heard() {
    Stop();
    return ReadCapture(capture_);
  }
  std::string dir_, capture_;
  std::vector<int16_t> track2_;
};

// Frames as the main thread's housekeeping sees them: the stop request, then the poll.
void Frames(int32_t ms) {
  for (int32_t t = 0; t < ms; t += 10) {
    PlatClockStep(10);
    if (gCdStopRequest.load() == kCdStopRequested) CdStop(0);
    CdPoll(200);
  }
}

TEST_F(CdTest, TheGameCdIsFoundByItsMarkOrAsAnyAudioCd) {
  struct Case {
    const char* name;
    bool mark;
    int32_t needMark;
    int32_t tracks, drive;
  } cases[] = {
      {"marked", true, 1, 2, kDriveQ},
      {"unmarked, the mark required", false, 1, 0, -1},
      {"unmarked, any audio CD", false, 0, 2, kDriveQ},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    if (!k.mark) std::filesystem::remove(dir_ + "/disc/diskmark.env");
    CdInit();
    CdSetMarkFile("DISKMARK.DAT");  // whatever the extension, the mark is a .env file
    gCdNeedMark = k.needMark;
    int32_t drive = 99;
    EXPECT_EQ(CdCountAudioTracks(&drive), k.tracks);
    EXPECT_EQ(drive, k.drive);
    EXPECT_EQ(gCdDevice, -1);  // opened for the count only
  }
  PlatCdSetAudioTracks('Q', 0);  // a data disc
  CdInit();
  int32_t drive = 99;
  EXPECT_EQ(CdCountAudioTracks(&drive), 0);
  EXPECT_EQ(drive, -1);
}

TEST_F(CdTest, RangesPlayTrackAfterTrackAndLoopFromTheirPoint) {
  struct Case {
    const char* name;
    CdTime start, loop, end;
    int32_t loopFlag;
    std::vector<std::pair<double, int32_t>> heard;  // the pitch from a moment on for 0.25 s
    bool openAt3s;
  } cases[] = {
      {"a track to its end, looping from its start",
       {2, 0, 0, 0},
       {0, 0, 0, 0},
       {0, 0, 0, 0},
       1,
       {{0.1, 500}, {0.6, 500}, {1.3, 500}, {2.5, 500}},
       true},
      {"two tracks once",
       {2, 0, 0, 0},
       {0, 0, 0, 0},
       {3, 0, 1, 0},
       0,
       {{0.1, 500}, {1.1, 1000}, {2.3, 0}},
       false},
      {"a loop point in the second track",
       {2, 0, 0, 37},
       {3, 0, 0, 37},
       {3, 0, 1, 0},
       1,
       {{0.1, 500}, {1.1, 1000}, {1.75, 1000}},
       true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CdPlay(&k.start, &k.loop, &k.end, k.loopFlag, 0, -1, 255);
    EXPECT_EQ(gCdPlaying, 1);
    Frames(3000);
    EXPECT_EQ(gCdDevice != -1, k.openAt3s);
    Captured c = Heard();
    for (const auto& [at, hz] : k.heard) EXPECT_EQ(CapturedFrequency(c, at, at + 0.25), hz) << at;
    Start();
  }
}

TEST_F(CdTest, TheTracksComeOutUnchangedAndThePositionFollowsTheClock) {
  Frames(100);
  CdTime start{2, 0, 0, 0}, none{0, 0, 0, 0};
  CdPlay(&start, &none, &none, 0, 0, -1, 255);
  Frames(500);
  int32_t t = 0, m = 0, s = 0, f = 0;
  ASSERT_EQ(CdGetPosition(&t, &m, &s, &f), 1);
  EXPECT_EQ(t * 1000000 + m * 10000 + s * 100 + f, 2000037);  // 500 ms: frame 37.5
  int32_t minutes = 0, seconds = 0, frames = 0, audio = 0;
  ASSERT_EQ(CdGetTrackLength(3, &minutes, &seconds, &frames, &audio), 1);
  EXPECT_EQ(minutes * 10000 + seconds * 100 + frames, 100);
  EXPECT_EQ(audio, 1);
  EXPECT_EQ(CdIsAudioTrack(1), 0);
  EXPECT_EQ(CdGetTrackCount(), 3);
  Frames(1000);
  EXPECT_EQ(gCdDevice, -1);  // the end without a loop closes it
  EXPECT_EQ(CdGetPosition(&t, &m, &s, &f), 0);
  Captured c = Heard();
  int32_t offset = 4410;  // the play began at 100 ms
  for (int32_t i = 0; i < 44100; ++i) {
    ASSERT_EQ(CapturedSample(c, offset + i, 0), track2_[2 * i]) << i;
    ASSERT_EQ(CapturedSample(c, offset + i, 1), track2_[2 * i + 1]) << i;
  }
}

TEST_F(CdTest, TheFactorsScaleTheCdsOwnControlLinearly) {
  VolSetCdFactor(kVolFactorRequest, 128, 0);
  CdTime start{2, 0, 0, 0}, none{0, 0, 0, 0};
  CdPlay(&start, &none, &none, 1, 0, -1, 255);
  Frames(300);
  CdStop(0);
  EXPECT_EQ(gCdDevice, -1);
  EXPECT_EQ(gCdFactors.factor[kVolFactorRequest], 255);  // a halt puts every factor back
  CdPlay(&start, &none, &none, 1, 0, -1, 255);
  Frames(300);
  Captured c = Heard();
  int32_t gain = static_cast<int32_t>(uint32_t{65535} * 128 / 255 * 65536 / 65535);
  for (int32_t i = 100; i < 200; ++i)
    ASSERT_EQ(CapturedSample(c, i, 0), (track2_[2 * i] * gain) >> 16) << i;
  int32_t later = 19845;  // the second play, at full volume after the stop's 150 ms
  for (int32_t i = 0; i < 100; ++i) ASSERT_EQ(CapturedSample(c, later + i, 0), track2_[2 * i]) << i;
}

TEST_F(CdTest, FadedStopsEndThroughTheStopRequestOrAtOnceWithoutControls) {
  struct Case {
    const char* name;
    int32_t method, fades;
    int32_t closedBy;  // ms after the stop
  } cases[] = {
      {"faded", 0, 1, 700},
      {"no volume control", 9, 1, 0},
      {"fades not allowed", 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CdSetVolumeMethod(k.method);
    CdSetVolumeFades(k.fades);
    CdTime start{2, 0, 0, 0}, none{0, 0, 0, 0};
    CdPlay(&start, &none, &none, 1, 0, -1, 255);
    Frames(100);
    CdStop(500);
    EXPECT_EQ(gCdDevice != -1, k.closedBy > 0);
    EXPECT_EQ(VolIsCdFadingOut(), k.closedBy > 0 ? 1 : 0);
    Frames(300);
    EXPECT_EQ(gCdDevice != -1, k.closedBy > 0);
    Frames(400);
    EXPECT_EQ(gCdDevice, -1);
    EXPECT_EQ(gCdStopRequest.load(), 0);
  }
  // Without fades a fade of the CD sets its factor at once and never asks for a stop.
  VolFadeCdFactor(kVolFactorFade, -1, 0, 30000);
  EXPECT_EQ(gCdFactors.factor[kVolFactorFade], 0);
  Frames(500);
  EXPECT_EQ(gCdStopRequest.load(), 0);
}

// Before the registry's CD-DA fade setting is read, the CD fades like any other output.
TEST_F(CdTest, AFreshCdStateAllowsFades) {
  gCd = CdState{};
  CdInit();
  CdSetMarkFile("DISKMARK");
  CdTime start{2, 0, 0, 0}, none{0, 0, 0, 0};
  CdPlay(&start, &none, &none, 1, 0, -1, 255);
  Frames(100);
  CdStop(500);
  EXPECT_NE(gCdDevice, -1);
  EXPECT_EQ(VolIsCdFadingOut(), 1);
}

TEST_F(CdTest, ACdFadeIsCutTo15Seconds) {
  CdTime start{2, 0, 0, 0}, none{0, 0, 0, 0};
  CdPlay(&start, &none, &none, 1, 0, -1, 255);
  VolFadeCdFactor(kVolFactorRequest, -1, 0, 30000);
  EXPECT_EQ(gCdFactors.counter[kVolFactorRequest].duration, 15000);
}

}  // namespace
