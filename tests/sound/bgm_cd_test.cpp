// Music from the game CD on the headless drive: the BGM mode's choice, positions, pause and
// resume, faded stops and the wait for the end.
#include <gtest/gtest.h>

#include <cstring>

#include "core/config/settings.h"
#include "core/config/sound.h"
#include "core/window/pacing.h"
#include "life/pacing.h"
#include "life/setup.h"
#include "platform/common/files/optical_host.h"
#include "platform/plat_file.h"
#include "platform/plat_sys.h"
#include "sound/cd.h"
#include "sound/ds.h"
#include "sound/sound.h"
#include "state/proc.h"
#include "tests/sound/sound_fixture.h"
#include "tests/support/sound_capture.h"

namespace {

class BgmCdTest : public SoundLogicTest {
 protected:
  void SetUp() override {
    SoundLogicTest::SetUp();
    // Track 2 of the disc: three seconds at 500 Hz.
    WavSpec track;
    track.rate = 44100;
    track.data = SoundPcm16(ToneSegments({500}, 3.0, 2, 44100));
    Put("DISC/DISKMARK.ENV", {'m'});
    Put("DISC/TRACK02.WAV", WavWrite(track));
    ASSERT_TRUE(PlatMount("Q:\\", Host("DISC").c_str(), PlatDriveType::CdRom));
    PlatCdSetAudioTracks('Q', 1);
    gDsFormatCode = 2048;
    DsInit();
    CdInit();
    CdSetMarkFile("DISKMARK");
    CdSetVolumeFades(1);
    int32_t drive;
    ASSERT_EQ(CdCountAudioTracks(&drive), 1);
    gCdAudioTracks = 1;
    SysVolumeThreadStart();
    gCdTrackEntries = 1;
    gCdTracks[0] = CdTrackEntry{{2, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, "TITLE", 0};
    gDsTrackEntries = 1;
    gDsTracks[0] = DsTrackEntry{0, 0, 0, "THEME", "TITLE", 0, 0};
    WavSpec wav;
    wav.data = SoundPcm16(std::vector<int16_t>(44100, 200));
    Put("BGM/THEME.WAV", WavWrite(wav));
  }
  void TearDown() override {
    SndStopAll();
    SysVolumeThreadStop();
    CdTerm();
    DsTerm();
    PlatCdClearAudioTracks();
    SoundLogicTest::TearDown();
  }
  // Frames as the main thread's housekeeping runs them: the stop request, then the poll.
  static void Frames(int32_t ms) {
    for (int32_t t = 0; t < ms; t += 10) {
      PlatClockStep(10);
      if (gCdStopRequest.load() == kCdStopRequested) CdStop(0);
      CdPoll(200);
    }
  }
};

TEST_F(BgmCdTest, TheBgmModeChoosesTheCdOrTheFile) {
  gBgmMode = 1;
  BgmPlay("TITLE", 0, 0, -1, 0);
  EXPECT_EQ(gBgmOnCd, 1);
  EXPECT_EQ(gCdPlaying, 1);
  EXPECT_EQ(DsIsActive(0), 0);
  EXPECT_EQ(BgmIsPlaying(), 1);
  gBgmMode = 0;
  BgmPlay("TITLE", 1, 0, -1, 0);
  EXPECT_EQ(gBgmOnCd, 0);
  EXPECT_EQ(gCdPlaying, 0);
  EXPECT_EQ(DsIsActive(0), 1);
  // From the file to the CD with a cross-fade: the file's channel fades out.
  gBgmMode = 1;
  BgmPlay("TITLE", 0, 0, -1, 1000);
  EXPECT_EQ(gCdPlaying, 1);
  EXPECT_EQ(DsIsFadingOut(0), 1);
  EXPECT_EQ(gBgmChannel, 1);
  Frames(1300);
  EXPECT_EQ(DsIsActive(0), 0);
  EXPECT_EQ(BgmIsPlaying(), 1);
}

TEST_F(BgmCdTest, PositionsPauseAndResumeFollowTheDisc) {
  gBgmMode = 1;
  BgmPlay("TITLE", 0, 0, -1, 0);
  Frames(1500);
  EXPECT_NEAR(BgmGetPositionMs(), 1500, 100);
  BgmPause();
  EXPECT_EQ(gCdPlaying, 0);
  EXPECT_STREQ(gBgmCdPaused.name, "TITLE");
  EXPECT_EQ(gBgmCdPaused.playCount, 0);
  EXPECT_EQ(gBgmCdPaused.track, 2);
  const int32_t pausedMs = gBgmCdPaused.second * 1000 + gBgmCdPaused.frame * 1000 / 75;
  EXPECT_NEAR(pausedMs, 1500, 100);
  EXPECT_STREQ(gBgmRequests.current.name, "");
  BgmResume();
  EXPECT_EQ(gCdPlaying, 1);
  EXPECT_NEAR(BgmGetPositionMs(), pausedMs, 50);
  // A saved paused position no disc holds plays from the track's start instead.
  BgmPause();
  gBgmCdPaused.minute = 30000000;
  BgmResume();
  EXPECT_EQ(gCdPlaying, 1);
  EXPECT_LT(BgmGetPositionMs(), 100);
  // A faded stop: fading out, then the stop request closes the CD.
  BgmStop(500);
  EXPECT_EQ(BgmIsFadingOut(), 1);
  Frames(900);
  EXPECT_EQ(BgmIsFadingOut(), 0);
  EXPECT_EQ(BgmIsPlaying(), 0);
  // Replay plays the last request again.
  BgmReplay();
  EXPECT_EQ(BgmIsPlaying(), 1);
}

TEST_F(BgmCdTest, WaitingForTheCdEndsWithItsLastPass) {
  gBgmMode = 1;
  BgmPlay("TITLE", 0, 0, -1, 0);
  Frames(500);
  ProcSet(ProcBgmWait, nullptr);
  int32_t ms = 0;
  while (gProc.code == ProcBgmWait && ms < 8000) {
    BgmWaitEndProcess();
    Frames(50);
    ms += 50;
  }
  EXPECT_EQ(gProc.code, ProcScript);
  EXPECT_GE(ms, 2000);  // the rest of the track
  EXPECT_LE(ms, 3000);
  EXPECT_EQ(gBgmRequests.current.playCount, 1);
}

TEST_F(BgmCdTest, NoCdMusicWithoutAudioTracksOrWithTheBgmOff) {
  gBgmMode = 1;
  gCdAudioTracks = 0;
  BgmPlay("TITLE", 0, 0, -1, 0);
  EXPECT_EQ(gCdPlaying, 0);
  EXPECT_STREQ(gBgmRequests.current.name, "TITLE");  // recorded all the same
  gCdAudioTracks = 1;
  gBgmEnabled = 0;
  BgmPlay("TITLE", 1, 0, -1, 0);
  EXPECT_EQ(gCdPlaying, 0);
}

}  // namespace
