// The wait processes on the game's clocks: time and timer waits, the key-ended and click waits,
// the key wait after text, the character wait, the area and movie waits and the screen fades.
#include <array>
#include <cstring>

#include "blit/tables.h"
#include "core/config/frame.h"
#include "core/window/display.h"
#include "core/window/keys.h"
#include "core/window/window.h"
#include "graphics/bank.h"
#include "platform/plat_sys.h"
#include "script/frame.h"
#include "script/wait.h"
#include "sound/koe.h"
#include "tests/script/fixture.h"

namespace {

class WaitTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    gKeyState = KeyState{};
    gFrameClock = 0x7FFFFF00;  // near the wrap, so that unsigned differences are needed
    gGameClock = -20;
  }
  static void Key(int32_t record, bool released, bool latched) {
    gKeyState.records[record].released = released ? 1 : 0;
    gKeyState.records[record].releaseLatch = latched ? 1 : 0;
  }
};

TEST_F(WaitTest, TimeWaitsOnTheirClocks) {
  struct Case {
    int32_t code;
    int32_t kind;
    bool frameClock;
  };
  const Case cases[] = {
      {ProcWaitTime, 0, false}, {ProcWaitTimerA, 3, true}, {ProcWaitTimerB, 4, false}};
  for (const Case& c : cases) {
    StartOver();
    int32_t& clock = c.frameClock ? gFrameClock : gGameClock;
    StartWait(c.code, c.kind, clock, 300);
    gStore = 5;
    Advance(&clock, 299);
    ProcRunFrame();
    EXPECT_EQ(gProc.code, c.code);
    Advance(&clock, 1);  // across the wrap of the frame clock
    ProcRunFrame();
    EXPECT_EQ(gProc.code, ProcScript);
    EXPECT_EQ(gStore, 5);
  }
}

TEST_F(WaitTest, KeyEndedWaitsStoreHowTheyEnded) {
  struct Case {
    bool timePassed, decide, cancel;
    int32_t store;
  };
  const Case cases[] = {{true, true, false, 0}, {false, true, true, 1}, {false, false, true, -1}};
  const int32_t codes[] = {ProcWaitTimeKey, ProcWaitTimerAKey, ProcWaitTimerBKey};
  const int32_t kinds[] = {0, 3, 4};
  for (int32_t k = 0; k < 3; ++k) {
    for (const Case& c : cases) {
      StartOver();
      int32_t& clock = k == 1 ? gFrameClock : gGameClock;
      StartWait(codes[k], kinds[k], Before(clock, c.timePassed ? 1000 : 0), 500);
      Key(kKeyDecide, false, c.decide);
      Key(kKeyCancel, false, c.cancel);
      ProcRunFrame();
      EXPECT_EQ(gProc.code, ProcScript) << k;
      EXPECT_EQ(gStore, c.store) << k;
    }
  }
}

TEST_F(WaitTest, ClickWaitsWriteTheMousePosition) {
  gMouseX = 123;
  gMouseY = 45;
  // Right click on process 18: position written, store -1.
  StartWait(ProcWaitClick, 0, 0, 0);
  ProcSet4(ProcWaitClick, 0, 10, 1, 11);
  ProcRunFrame();
  EXPECT_EQ(gProc.code, ProcWaitClick);
  Key(kKeyCancel, true, true);
  ProcRunFrame();
  EXPECT_EQ(gStore, -1);
  EXPECT_EQ(Var(0, 10), 123);
  EXPECT_EQ(Var(1, 11), 45);
  // Process 19 timing out writes the position as well, store 0.
  StartOver();
  gMouseX = 7;
  gMouseY = 8;
  StartWait(ProcWaitClickTime, 2, Before(gGameClock, 100), 50);
  ProcSet4(ProcWaitClickTime, 2, 0, 2, 1);
  ProcRunFrame();
  EXPECT_EQ(gProc.code, ProcScript);
  EXPECT_EQ(gStore, 0);
  EXPECT_EQ(Var(2, 0), 7);
  EXPECT_EQ(Var(2, 1), 8);
}

TEST_F(WaitTest, AnAreaWaitOverNoAreaStoresZero) {
  StartWait(ProcWaitArea, 0, 0, 0);
  ProcRunFrame();
  EXPECT_EQ(gProc.code, ProcWaitArea);
  Key(kKeyDecide, true, true);
  gStore = 9;
  ProcRunFrame();
  EXPECT_EQ(gProc.code, ProcScript);
  EXPECT_EQ(gStore, 0);
  EXPECT_TRUE(Reported("\x91\x49\x91\xf0\x8c\x8b\x89\xca", "= 0"));
}

TEST_F(WaitTest, AMovieWaitWithoutAMovieEndsAndKeepsTheStore) {
  ProcPushCurrent();
  ProcSet1(ProcMovieWait, 1);
  gStore = 33;
  ProcRunFrame();
  EXPECT_EQ(gProc.code, ProcScript);
  EXPECT_EQ(gStore, 33);
}

TEST_F(WaitTest, TheCharacterWaitPopsWithoutEndingAWait) {
  StartWait(ProcCharWait, 1, gFrameClock, 40);
  ProcRunFrame();
  EXPECT_EQ(gProc.code, ProcCharWait);
  Advance(&gFrameClock, 40);
  gMsgCharsSinceWait = 3;
  ProcRunFrame();
  EXPECT_EQ(gProc.code, ProcScript);
  EXPECT_EQ(gMsgCharsSinceWait, 3);  // ProcEndWait would have reset it
  // Skipping (here with Ctrl held) ends it at once.
  StartWait(ProcCharWait, 1, gFrameClock, 40);
  gPlaySettings.ctrlUse = 1;
  gCtrlState = 2;
  ProcRunFrame();
  gCtrlState = 0;
  EXPECT_EQ(gProc.code, ProcScript);
}

TEST_F(WaitTest, TheTextWaitEndsOnDecideSkipOrItsOwnTime) {
  StartWait(ProcTextWait, 1, gFrameClock, 0);
  ProcRunFrame();
  EXPECT_EQ(gProc.code, ProcTextWait);
  Key(kKeyDecide, true, true);
  gMwBoxHover = 1;  // over a window box the click is not the wait's; the runner clears it
  gMsgCharsSinceWait = 9;
  ProcRunFrame();
  EXPECT_EQ(gProc.code, ProcScript);
  EXPECT_EQ(gMsgCharsSinceWait, 0);
  EXPECT_EQ(gMsgTextState, kMsgTextSetUpPending);
  // The automatic end after MESSAGE_KEY_WAIT_TIME.
  StartOver();
  gPlaySettings.messageKeyWaitUse = 1;
  gPlaySettings.messageKeyWaitTime = 2000;
  StartWait(ProcTextWait, 1, gFrameClock, 2000);
  Advance(&gFrameClock, 1999);
  ProcRunFrame();
  EXPECT_EQ(gProc.code, ProcTextWait);
  Advance(&gFrameClock, 1);
  ProcRunFrame();
  EXPECT_EQ(gProc.code, ProcScript);
}

// Auto mode with a reading time of 100 ms a character and 500 ms at least.
TEST_F(WaitTest, AutoModeReadingTimes) {
  struct Case {
    int32_t chars;
    int32_t printedFor;  // ms between the first character and the wait
    int32_t phase;       // after the wait's first frame
    int32_t waits;       // ms from the wait's start until it ends
  };
  const Case cases[] = {
      {3, 0, 0, 1200},     // 3 characters read as 7: 7 x 100 + 500 ms
      {10, 5000, 2, 500},  // a page that took longer than its reading time still waits 500 ms
  };
  for (const Case& c : cases) {
    StartOver();
    gMsgAutoMode = 1;
    gSysComConfigs[13].mode = 1;
    gMsgAutoCharTime = 100;
    gMsgAutoMinTime = 500;
    gMsgCharsSinceWait = c.chars;
    gMsgAutoStart = Before(gFrameClock, c.printedFor);
    gMsgAutoPhase = 1;
    StartWait(ProcTextWait, 1, gFrameClock, 0);
    ProcRunFrame();  // phase 1 is seen once
    EXPECT_EQ(gMsgAutoPhase, c.phase) << c.chars;
    Advance(&gFrameClock, c.waits - 1);
    ProcRunFrame();
    EXPECT_EQ(gProc.code, ProcTextWait) << c.chars;
    Advance(&gFrameClock, 1);
    ProcRunFrame();
    EXPECT_EQ(gProc.code, ProcScript) << c.chars;
  }
}

TEST_F(WaitTest, VoiceOnlyModeEndsTheTextWaitWhenNoVoiceIsAwaited) {
  gMsgVoiceOnly = 1;
  StartWait(ProcTextWait, 1, gFrameClock, 0);
  ProcRunFrame();
  EXPECT_EQ(gProc.code, ProcScript);
}

// Frames paced by the headless virtual clock: the tick moves, the pacing turns it into the frame
// and game clocks, then the frame runs.
void PacedFrame(uint32_t ms) {
  PlatClockStep(ms);
  gTickNow = PlatTickMs();
  SysFrameTiming();
  ProcRunFrame();
}

TEST_F(WaitTest, WaitsEndOnTheFramesOfTheVirtualClock) {
  SysClockStartup();
  gCpuLoad = 0;
  gClockMaxStep = 250;
  PacedFrame(16);  // the first frame does not move the game clock
  StartWait(ProcWaitTimerA, 3, gFrameClock, 100);
  int32_t frames = 0;
  while (gProc.code == ProcWaitTimerA && frames < 100) {
    PacedFrame(16);
    ++frames;
  }
  EXPECT_EQ(frames, 7);  // 7 x 16 ms reach 100 ms
  // The game clock moves at most 250 ms a frame: a 1000 ms wait needs 4 frames of 400 ms.
  StartWait(ProcWaitTime, 0, gGameClock, 1000);
  frames = 0;
  while (gProc.code == ProcWaitTime && frames < 100) {
    PacedFrame(400);
    ++frames;
  }
  EXPECT_EQ(frames, 4);
}

class FadeTest : public WaitTest {
 protected:
  void SetUp() override {
    WaitTest::SetUp();
    BltBuildTables();
    gGrpScreenWidth = 4;
    gGrpScreenHeight = 2;
    screen_.assign(4 * 2 * 4, 0);
    ProcSetScreenBuffer(screen_.data());
  }
  void TearDown() override {
    BankFree(0);
    BankFree(30);
    BltFreeTables();
    gGrpScreenWidth = 640;
    gGrpScreenHeight = 480;
    WaitTest::TearDown();
  }
  std::vector<uint8_t> screen_;
};

TEST_F(FadeTest, AFadeOutOfAnEmptyBankPopsWithoutDrawing) {
  ProcPushCurrent();
  ProcSet(ProcFadeOut, nullptr);
  ProcRunFrame();
  ProcRunFrame();
  EXPECT_EQ(gProc.code, ProcScript);
  for (uint8_t b : screen_) EXPECT_EQ(b, 0);
}

TEST_F(FadeTest, AFadeOutDarkensBankZeroOverOneSecond) {
  BankEnsureSize(0, 8, 3, 32);  // larger than the screen: drawn clipped
  std::memset(gBankTable[0].pixels.data, 200, 8 * 3 * 4);
  ProcPushCurrent();
  ProcSet(ProcFadeOut, nullptr);
  ProcRunFrame();  // the picture as it is
  EXPECT_EQ(screen_[0], 200);
  Advance(&gGameClock, 500);
  ProcRunFrame();
  EXPECT_GT(screen_[0], 80);
  EXPECT_LT(screen_[0], 120);
  Advance(&gGameClock, 500);
  ProcRunFrame();
  EXPECT_EQ(screen_[0], 0);
  EXPECT_EQ(gProc.code, ProcFadeOut);
  ProcRunFrame();
  EXPECT_EQ(gProc.code, ProcScript);
}

TEST_F(FadeTest, AFadeInBrightensTheScreenThroughBank30AndFreesIt) {
  std::memset(screen_.data(), 200, screen_.size());
  ProcPushCurrent();
  ProcSet(ProcFadeIn, nullptr);
  ProcRunFrame();
  ASSERT_NE(gBankTable[30].pixels.data, nullptr);
  EXPECT_EQ(gBackBuffer, gBankTable[30].pixels.data);
  EXPECT_EQ(static_cast<uint8_t*>(gBankTable[30].pixels.data)[0], 0);
  Advance(&gGameClock, 1000);
  ProcRunFrame();
  EXPECT_EQ(static_cast<uint8_t*>(gBankTable[30].pixels.data)[0], 200);
  ProcRunFrame();
  EXPECT_EQ(gProc.code, ProcScript);
  EXPECT_EQ(gBankTable[30].pixels.data, nullptr);
}

// While the fade-in stays at brightness -255 the bank shows black over its own byte 3, however the
// screen changes, whether the bank is new or was held before the fade; the first brighter frame
// takes the screen's colour again.
TEST_F(FadeTest, FramesAtFullBlackShowBlackOverTheBanksByteThree) {
  struct Case {
    const char* name;
    bool held;  // bank 30 holds a picture of the screen's size before the fade
    uint8_t alpha;
  };
  for (const Case& c : {Case{"a new bank", false, 0}, Case{"a bank held before", true, 0x7F}}) {
    SCOPED_TRACE(c.name);
    if (c.held) {
      BankEnsureSize(30, 4, 2, 32);
      for (int32_t i = 0; i < 8; ++i)
        std::memcpy(static_cast<uint8_t*>(gBankTable[30].pixels.data) + 4 * i,
                    std::array<uint8_t, 4>{10, 20, 30, c.alpha}.data(), 4);
    }
    std::memset(screen_.data(), 200, screen_.size());
    ProcPushCurrent();
    ProcSet(ProcFadeIn, nullptr);
    const auto expectEvery = [&](uint8_t colour, const char* frame) {
      SCOPED_TRACE(frame);
      const auto* px = static_cast<const uint8_t*>(gBankTable[30].pixels.data);
      ASSERT_NE(px, nullptr);
      for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ((std::array<uint8_t, 4>{px[4 * i], px[4 * i + 1], px[4 * i + 2], px[4 * i + 3]}),
                  (std::array<uint8_t, 4>{colour, colour, colour, c.alpha}))
            << "pixel " << i;
    };
    ProcRunFrame();
    expectEvery(0, "the first frame");
    std::memset(screen_.data(), 90, screen_.size());
    ProcRunFrame();
    expectEvery(0, "a frame at the same time");
    Advance(&gGameClock, 3);  // 3 ms of 1000 still round to -255
    ProcRunFrame();
    expectEvery(0, "a frame 3 ms on");
    Advance(&gGameClock, 497);  // brightness -128: 90 x 127 / 255
    ProcRunFrame();
    expectEvery(44, "the frame at half time");
    Advance(&gGameClock, 500);
    ProcRunFrame();
    ProcRunFrame();
    EXPECT_EQ(gProc.code, ProcScript);
  }
}

}  // namespace
