// A save taken while the music and a looping PCM line play, loaded back: the looping sound starts
// again, the once-only line does not.
#include <gtest/gtest.h>

#include "core/window/display.h"
#include "graphics/bank.h"
#include "life/lifecycle.h"
#include "script/frame.h"
#include "script/savepoint.h"
#include "script/saveslot.h"
#include "sound/ds.h"
#include "sound/sound.h"
#include "state/proc.h"
#include "state/runstate.h"
#include "state/saveblock.h"
#include "tests/core/config/game_fixture.h"
#include "tests/support/sound_writers.h"

namespace {

class SoundResumeTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    DsInit();
    ASSERT_EQ(gDsDevice.load(), 1);
  }
  void TearDown() override {
    SndStopAll();
    DsTerm();
    GameTest::TearDown();
  }
};

TEST_F(SoundResumeTest, LoopingSoundComesBackWithALoadedGame) {
  NwaSpec music;
  music.samples.assign(44100, 100);
  PutBytes("BGM/THEME.NWA", NwaWrite(music).bytes);
  WavSpec wav;
  wav.data.assign(44100, 0);
  PutBytes("WAV/RAIN.WAV", WavWrite(wav));
  PutBytes("WAV/BELL.WAV", WavWrite(wav));
  PutStartScene(
      "cmd 1 20 0 0 (\"title\")\ncmd 1 21 2 0 (\"RAIN\", 5)\ncmd 1 21 0 1 (\"BELL\", 6)\n"
      "cmd 1 20 3 0",
      GameexeWriter().Line("#DSTRACK=0-0-0=\"THEME\"=\"TITLE\""));
  SysStartupConfig();
  SysFirstFrame();
  for (int32_t frame = 0; frame < 5 && gProc.code != ProcBgmWait; ++frame) ProcRunFrame();
  ASSERT_FALSE(gScriptState.halted);
  ASSERT_EQ(gProc.code, ProcBgmWait);
  EXPECT_EQ(BgmIsPlaying(), 1);
  EXPECT_EQ(PcmIsPlaying(5), 1);
  EXPECT_EQ(PcmIsPlaying(6), 1);
  SaveTakeSnapshot(kSavePointCommand);
  ASSERT_EQ(SaveWriteSlot(1, 0, 0), 1);

  SndStopAll();
  EXPECT_EQ(BgmIsPlaying(), 0);
  gBgmChannel = 1;  // as a cross-fade leaves it: the loaded game starts again on channel 0
  const void* screenBank = gBankTable[0].pixels.data;
  ASSERT_EQ(SaveLoadSlot(1, 0, 0), 1);
  // The load released the screen bank the frames showed; the next frame does not paint it.
  ProcSetScreenBuffer(nullptr);
  EXPECT_NE(gBackBuffer, screenBank);
  EXPECT_EQ(gBgmChannel, 0);
  EXPECT_EQ(DsIsActive(0), 1);
  EXPECT_EQ(BgmIsPlaying(), 1);
  EXPECT_STREQ(gBgmRequests.current.name, "title");
  EXPECT_STREQ(gBgmNowName, "title");
  EXPECT_EQ(PcmIsPlaying(5), 1);
  EXPECT_EQ(PcmIsPlaying(6), 0);
  EXPECT_STREQ(gPcmRequests[5].current.fileName, "RAIN");
}

}  // namespace
