// MP3 streams: exact lengths, play, seeks while running and after the end, volume, events.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/plat_file.h"
#include "platform/plat_media_writer.h"
#include "platform/plat_sound.h"
#include "platform/plat_sys.h"
#include "tests/support/sound_capture.h"

namespace {

class Mp3Test : public SoundCapture {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/marrowline-mp3-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    ASSERT_TRUE(PlatMount("M:\\", dir, PlatDriveType::Fixed));
    // Three seconds: 500 Hz, then 1000 Hz, then 2000 Hz.
    std::vector<int16_t> pcm = ToneSegments({500, 1000, 2000}, 1.0, 2, 44100);
    ASSERT_TRUE(PlatWriteMp3((dir_ + "/tones.mp3").c_str(), pcm.data(), 3 * 44100, 2, 44100));
  }
  void TearDown() override {
    SoundCapture::TearDown();
    PlatUnmountAll();
    std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

void Step(int32_t ms) {
  for (int32_t t = 0; t < ms; t += 10) PlatClockStep(10);
}

TEST_F(Mp3Test, TheLengthIsExactAndBadFilesDoNotOpen) {
  Begin({2, 16, 44100});
  PlatMp3 m = PlatMp3Open("M:\\TONES.MP3");  // names are found without regard to case
  ASSERT_NE(m, nullptr);
  EXPECT_DOUBLE_EQ(PlatMp3Duration(m), 3.0);
  PlatMp3Close(m);
  std::ofstream(dir_ + "/noise.mp3") << std::string(5000, 'x');
  EXPECT_EQ(PlatMp3Open("M:\\noise.mp3"), nullptr);
  EXPECT_EQ(PlatMp3Open("M:\\missing.mp3"), nullptr);
  End();
  EXPECT_EQ(PlatMp3Open("M:\\tones.mp3"), nullptr);  // no device
}

TEST_F(Mp3Test, PlaysSeeksWhileRunningAndAfterTheEnd) {
  Begin({2, 16, 44100});
  PlatMp3 m = PlatMp3Open("M:\\tones.mp3");
  ASSERT_NE(m, nullptr);
  PlatMp3Run(m, true);
  Step(500);
  EXPECT_DOUBLE_EQ(PlatMp3Position(m), 0.5);
  ASSERT_TRUE(PlatMp3Seek(m, 2.0));
  Step(600);  // to 1.1 s, 2.6 s into the file
  EXPECT_EQ(PlatMp3TakeEvent(m), kPlatMp3NoEvent);
  Step(600);  // the end came at 1.5 s
  EXPECT_TRUE(PlatMp3IsRunning(m));
  EXPECT_DOUBLE_EQ(PlatMp3Position(m), 3.0);
  EXPECT_EQ(PlatMp3TakeEvent(m), kPlatMp3Complete);
  EXPECT_EQ(PlatMp3TakeEvent(m), kPlatMp3NoEvent);  // once per reaching the end
  ASSERT_TRUE(PlatMp3Seek(m, 1.0));                 // at 1.7 s
  Step(500);
  PlatMp3Run(m, false);  // at 2.2 s, 1.5 s into the file
  Step(300);
  EXPECT_DOUBLE_EQ(PlatMp3Position(m), 1.5);
  PlatMp3Close(m);
  Captured c = End();
  EXPECT_EQ(CapturedFrequency(c, 0.05, 0.45), 500);
  EXPECT_EQ(CapturedFrequency(c, 0.55, 0.95), 2000);
  EXPECT_EQ(CapturedFrequency(c, 1.55, 1.65), 0);  // silent after the end
  EXPECT_EQ(CapturedFrequency(c, 1.75, 2.15), 1000);
  EXPECT_EQ(CapturedFrequency(c, 2.25, 2.45), 0);
}

TEST_F(Mp3Test, VolumeFollowsTheSameCurveAsBuffers) {
  Begin({2, 16, 44100});
  PlatMp3 m = PlatMp3Open("M:\\tones.mp3");
  PlatMp3Run(m, true);
  Step(200);
  PlatMp3SetVolume(m, -10000);
  Step(200);
  PlatMp3Close(m);
  Captured c = End();
  EXPECT_EQ(CapturedFrequency(c, 0.05, 0.19), 500);
  EXPECT_EQ(CapturedFrequency(c, 0.21, 0.39), 0);
}

}  // namespace
