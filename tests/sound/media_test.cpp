// The MP3 channels on the headless device: sections, passes, loop points, seeks, reuse of the
// decoder and faded stops, heard through the capture as the pitch of a three-tone file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/window/pacing.h"
#include "life/pacing.h"
#include "platform/plat_file.h"
#include "platform/plat_media_writer.h"
#include "platform/plat_sound.h"
#include "platform/plat_sys.h"
#include "sound/ds.h"
#include "sound/media.h"
#include "tests/support/sound_capture.h"

namespace {

// Upper case here, tones.mp3 on disk: the tests rely on the mounted drive matching names without
// regard to case.
constexpr char kTones[] = "M:\\TONES.MP3";  // 0-1 s 500 Hz, 1-2 s 1000 Hz, 2-3 s 2000 Hz

// SetUp makes the three-tone file and starts the sound side; a test plays, steps the clock, then
// may call Heard, which stops everything before reading the capture. Nothing can be played after
// Heard until Start is called again. TearDown stops once more, so Stop has to bear a second call.
class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/marrowline-media-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    ASSERT_TRUE(PlatMount("M:\\", dir, PlatDriveType::Fixed));
    std::vector<int16_t> pcm = ToneSegments({500, 1000, 2000}, 1.0, 2, 44100);
    ASSERT_TRUE(PlatWriteMp3((dir_ + "/tones.mp3").c_str(), pcm.data(), 3 * 44100, 2, 44100));
    Start();
  }
  void TearDown() override {
    Stop();
    PlatUnmountAll();
    std::filesystem::remove_all(dir_);
  }
  // The device (at the file's own format), the MP3 channels and the volume thread, capturing.
  void Start() {
    capture_ = dir_ + "/capture.wav";
    ASSERT_TRUE(PlatSoundCaptureStart(capture_.c_str()));
    gDsFormatCode = 2048;
    DsInit();
    MediaInit();
    SysVolumeThreadStart();
  }
  void Stop() {
    // The reverse of Start: the volume thread ends before the channels and the device go away.
    SysVolumeThreadStop();
    MediaTerm();
    DsTerm();
  }
  Captured Heard() {
    Stop();
    return ReadCapture(capture_);
  }
  std::string dir_, capture_;
};

void Step(int32_t ms) {
  for (int32_t t = 0; t < ms; t += 10) PlatClockStep(10);
}

struct Window {
  double from, to;
  int32_t hz;  // 0: silence
};

TEST_F(MediaTest, SectionsLoopAndEndAsTheirPassesSay) {
  // Times are in seconds. An end of 0 means the end of the file and a count of 0 loops without
  // end. In the two-pass case the first pass runs from 0 to 2 and the second from 1 to 2, three
  // seconds in all, so silence follows. In the case starting at 0.5 a pass lasts 2.5 s, so 500 Hz
  // returns at 2.5.
  struct Case {
    const char* name;
    double start, loop, end;
    int32_t count;
    std::vector<Window> heard;
    int32_t activeAt4s;
  } cases[] = {
      {"the whole file, looping from 0",
       0,
       0,
       0,
       0,
       {{0.1, 0.9, 500}, {1.1, 1.9, 1000}, {2.1, 2.9, 2000}, {3.2, 3.9, 500}},
       1},
      {"two passes of a section",
       0,
       1.0,
       2.0,
       2,
       {{0.1, 0.9, 500}, {1.15, 1.9, 1000}, {2.2, 2.9, 1000}, {3.3, 3.9, 0}},
       0},
      {"a loop restart past the file is the start",
       0.5,
       200,
       0,
       0,
       {{0.1, 0.4, 500}, {0.6, 1.4, 1000}, {2.7, 2.95, 500}},
       1},
      {"a loop restart past the end is the start",
       1.0,
       2.5,
       2.0,
       0,
       {{0.1, 0.9, 1000}, {1.2, 1.9, 1000}},
       1},
      {"a start past the end is 0", 1.5, 0, 1.0, 1, {{0.1, 0.9, 500}, {1.2, 1.9, 0}}, 0},
      {"a start within a second of the length begins at 0",
       2.5,
       0,
       0,
       1,
       {{0.1, 0.9, 500}, {1.1, 1.9, 1000}},
       0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    MediaPlay(0, k.count, 0, -1, 255, k.start, k.loop, k.end, kTones);
    EXPECT_EQ(MediaIsActive(0), 1);
    EXPECT_EQ(gMediaActive.load(), 1);
    Step(4000);
    EXPECT_EQ(MediaIsActive(0), k.activeAt4s);
    Captured c = Heard();
    for (const Window& w : k.heard)
      EXPECT_EQ(CapturedFrequency(c, w.from, w.to), w.hz) << w.from << " to " << w.to;
    Start();
  }
}

TEST_F(MediaTest, PositionsSeeksAndTheLastPass) {
  MediaPlay(1, 0, 0, -1, 255, 0, 0, 0, kTones);
  Step(1500);
  EXPECT_DOUBLE_EQ(MediaGetPositionLocked(1), 1.5);
  {
    // The caller holds gMediaLock for the seek; the braces free it before the clock moves again.
    std::lock_guard hold(gMediaLock);
    MediaSeek(1, 0.2);
  }
  Step(1000);               // 2.5 s: 1.2 s into the file
  MediaSetPlayCount(1, 1);  // this pass is the last
  Step(2500);               // the file ends at 4.3 s
  EXPECT_EQ(MediaIsActive(1), 0);
  EXPECT_EQ(MediaGetPositionLocked(1), 0.0);
  EXPECT_EQ(gMediaChannels[1].state, kMediaLoaded);  // stopped, the decoder kept
  Captured c = Heard();
  // After the seek at 1.5 s, capture time t is file time t - 1.3: 1.55 to 2.25 is 0.25 to 0.95, in
  // the 500 Hz second, and 3.6 to 4.25 is 2.3 to 2.95.
  EXPECT_EQ(CapturedFrequency(c, 1.1, 1.45), 1000);
  EXPECT_EQ(CapturedFrequency(c, 1.55, 2.25), 500);
  EXPECT_EQ(CapturedFrequency(c, 3.6, 4.25), 2000);
  EXPECT_EQ(CapturedFrequency(c, 4.5, 4.9), 0);
}

TEST_F(MediaTest, PlayingTheSameFileAgainKeepsItsDecoder) {
  MediaPlay(-1, 1, 0, -1, 255, 0, 0, 0, kTones);  // -1: the first free of 32 to 63
  ASSERT_EQ(MediaIsActive(32), 1);
  // A stop leaves the decoder open, so playing the same path must find this handle again; a path
  // that cannot be opened drops it.
  PlatMp3 first = gMediaChannels[32].graph;
  MediaStopOrFade(32, 0);
  EXPECT_EQ(MediaIsActive(32), 0);
  MediaPlay(32, 1, 0, -1, 255, 0, 0, 0, kTones);
  EXPECT_EQ(gMediaChannels[32].graph, first);
  std::filesystem::copy_file(dir_ + "/tones.mp3", dir_ + "/other.mp3");
  MediaPlay(32, 1, 0, -1, 255, 0, 0, 0, "M:\\OTHER.MP3");
  EXPECT_EQ(MediaIsActive(32), 1);
  MediaPlay(32, 1, 0, -1, 255, 0, 0, 0, "M:\\MISSING.MP3");
  EXPECT_EQ(MediaIsActive(32), 0);
  EXPECT_EQ(gMediaChannels[32].graph, nullptr);
  MediaPlay(-2, 1, 0, -1, 255, 0, 0, 0, kTones);  // only -1 chooses a channel
  MediaPlay(64, 1, 0, -1, 255, 0, 0, 0, kTones);
  // Looking at all the channels also shows that the two refused calls did not start some other
  // one.
  for (int32_t ch = 0; ch < kMediaChannelCount; ++ch) EXPECT_EQ(MediaIsActive(ch), 0) << ch;
}

TEST_F(MediaTest, AFadedStopEndsTheChannelAndRestoresItsFactor) {
  MediaPlay(0, 0, 0, -1, 255, 0, 0, 0, kTones);
  Step(500);
  MediaStopOrFade(0, 1000);
  EXPECT_EQ(MediaIsFadingOut(0), 1);
  // Had this begun a 100 ms fade, the channel would be over by the check at 1.1 s.
  MediaStopOrFade(0, 100);  // already fading to a stop: no new fade
  Step(600);
  EXPECT_EQ(MediaIsActive(0), 1);
  Step(600);
  EXPECT_EQ(MediaIsActive(0), 0);
  EXPECT_EQ(gMediaChannels[0].factors.factor[kVolFactorFade], 255);
  EXPECT_EQ(MediaIsFadingOut(0), 0);
  Captured c = Heard();
  auto loudness = [&](double from, double to) {
    int64_t sum = 0;
    for (int32_t i = static_cast<int32_t>(from * 44100); i < static_cast<int32_t>(to * 44100); ++i)
      sum += std::abs(CapturedSample(c, i, 0));
    return sum;
  };
  // The fade runs from 0.5 to 1.5 s, so these windows lie at 10 to 30 and 70 to 90 percent of it.
  // The clock stopped at 1.7 s, which is why the silent window ends at 1.69.
  EXPECT_GT(loudness(0.6, 0.8), 2 * loudness(1.2, 1.4));
  EXPECT_EQ(loudness(1.6, 1.69), 0);
}

}  // namespace
