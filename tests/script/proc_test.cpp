// The process table, the PROC stack and the frame runner's shared work.
#include "blit/tables.h"
#include "core/services/fmt.h"
#include "core/window/display.h"
#include "core/window/keys.h"
#include "core/window/pacing.h"
#include "core/window/window.h"
#include "graphics/object/object.h"
#include "graphics/object/spdt.h"
#include "graphics/timedfx.h"
#include "platform/headless/box_host.h"
#include "platform/plat_window.h"
#include "platform/plat_window_host.h"
#include "script/frame.h"
#include "script/init.h"
#include "script/texts.h"
#include "script/wait.h"
#include "sound/bgm.h"
#include "sound/command.h"
#include "sound/koe.h"
#include "sound/pcm.h"
#include "state/texts.h"
#include "tests/script/fixture.h"
#include "tests/support/main_window.h"

namespace {

class ProcTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    gKeyState = KeyState{};
    PlatBoxLogClear();
    // The graphics processes draw (a transition's end copies its picture).
    BltBuildTables();
  }
  void TearDown() override {
    BltFreeTables();
    ScriptTest::TearDown();
  }
};

TEST_F(ProcTest, SetPushAndPop) {
  int32_t args[kProcArgCount];
  for (int32_t i = 0; i < kProcArgCount; ++i) args[i] = 100 + i;
  ProcSet(ProcWaitTime, args);
  gProc.step = 5;
  ProcSet(ProcCharWait, nullptr);  // only args[0] is cleared
  EXPECT_EQ(gProc.args[0], 0);
  EXPECT_EQ(gProc.args[1], 101);
  EXPECT_EQ(gProc.step, 0);
  ProcPushCurrent();
  ProcSet2(ProcWaitClick, 7, 8);
  EXPECT_EQ(gProcStack.depth, 1);
  ProcPop();
  EXPECT_EQ(gProc.code, ProcCharWait);
  EXPECT_EQ(gProc.args[1], 101);
  ProcPop();  // empty: back to the script
  EXPECT_EQ(gProc.code, ProcScript);
  EXPECT_EQ(gProc.args[0], 0);
  ProcPush1(ProcFadeIn, 9);  // the pushed code also becomes current
  EXPECT_EQ(gProc.code, ProcFadeIn);
  EXPECT_EQ(gProcStack.codes[0], ProcFadeIn);
  EXPECT_EQ(gProcStack.args[0][0], 9);
}

TEST_F(ProcTest, The33rdPushIsRefusedAndReported) {
  for (int32_t i = 0; i < kProcStackDepth; ++i) ProcPush1(1000 + i, i);
  ProcPush1(ProcWaitTime, 99);
  EXPECT_EQ(gProcStack.depth, 32);
  EXPECT_EQ(gProc.code, ProcWaitTime);  // the code is set all the same
  char text[96];
  FmtString(text, sizeof text, kTxtProcOverflow, 32);
  EXPECT_TRUE(Reported(text));
  ProcPop();
  EXPECT_EQ(gProc.code, 1031);
  EXPECT_EQ(gProc.args[0], 31);
}

TEST_F(ProcTest, YieldReturnsToTheScriptOrToTheStackedProcess) {
  ProcSet(ProcYield, nullptr);
  ProcRunFrame();
  EXPECT_EQ(gProc.code, ProcScript);
  ProcSet1(ProcWaitTime, 3);
  ProcPushCurrent();
  ProcSet(ProcYield, nullptr);
  ProcRunFrame();
  EXPECT_EQ(gProc.code, ProcWaitTime);
  EXPECT_EQ(gProc.args[0], 3);
}

TEST_F(ProcTest, TheSyncProcessSetsTheFrameSyncFlagForOneFrame) {
  ProcSet(ProcSyncFrame, nullptr);
  ProcRunFrame();
  EXPECT_EQ(gFrameSync, 1);
  EXPECT_EQ(gProc.code, ProcScript);
  ProcSet(ProcWaitTime, nullptr);
  gWaitTimes.length[0] = 100000;
  ProcRunFrame();
  EXPECT_EQ(gFrameSync, 0);
}

TEST_F(ProcTest, AProcessWithoutAHandlerShowsTheBoxEveryFrame) {
  ProcSet(999, nullptr);
  ProcRunFrame();
  ProcRunFrame();
  ASSERT_EQ(PlatBoxLogCount(), 2);
  EXPECT_STREQ(PlatBoxLogGet(1)->text, kTxtBadProcess);
  EXPECT_STREQ(PlatBoxLogGet(1)->caption, kTxtBadProcessCaption);
  EXPECT_EQ(gProc.code, 999);
}

TEST_F(ProcTest, TheScriptRunsInProcessThree) {
  Load("#Z00:\ntext \"go\"\nend");
  ProcRunFrame();
  EXPECT_EQ(Printed(), "go");
}

TEST_F(ProcTest, TheRightClickMenuOpensOnACancelReleaseUnlessAWaitEnded) {
  SupportMainWindowOpen();
  gPlaySettings.syscomUse = 1;
  gWaitTimes.length[0] = 0;  // the time wait ends at once
  gKeyState.records[kKeyCancel].released = 1;
  ProcSet(ProcWaitTime, nullptr);
  const int32_t before = PlatHostPopupCount();
  auto opened = [before] { return PlatHostPopupCount() - before; };
  ProcRunFrame();  // the wait ends and pops this frame: no menu
  EXPECT_EQ(opened(), 0);
  ProcSet(ProcWaitTime, nullptr);
  gWaitTimes.length[0] = 100000;
  ProcRunFrame();
  EXPECT_EQ(opened(), 1);
  gKeyState.records[kKeyDecide].down = 1;  // decide held: no menu
  ProcRunFrame();
  EXPECT_EQ(opened(), 1);
  gKeyState.records[kKeyDecide].down = 0;
  gPlaySettings.syscomUse = 0;
  ProcRunFrame();
  EXPECT_EQ(opened(), 1);
  // The script's own request opens it whatever the switches say.
  gSysComRequest = 1;
  ProcRunFrame();
  EXPECT_EQ(opened(), 2);
  EXPECT_EQ(gSysComRequest, 0);
  SupportMainWindowClose();
}

TEST_F(ProcTest, TimerAndCounterStartRequestsAreAppliedInTheFrame) {
  gFrameClock = 1234;
  gGameClock = 777;
  gTimerRequests[0][5] = 1;
  gTimerRequests[1][255] = 1;
  TimedCounter& c = gSaveBlock.scriptCounters[1][2];
  c.span = 10;
  c.current = 0;
  c.duration = 1000;
  c.end1 = 10;
  c.end2 = 0;
  c.clockKind = kTmrClockGame;
  gCounterRequests[1][2] = 1;
  ProcSet(ProcWaitTime, nullptr);
  gWaitTimes.length[0] = 100000;
  ProcRunFrame();
  EXPECT_EQ(gSaveBlock.scriptTimers[0][5], 1234);
  EXPECT_EQ(gSaveBlock.scriptTimers[1][255], 777);
  EXPECT_EQ(gTimerRequests[0][5], 0);
  EXPECT_EQ(gCounterRequests[1][2], 0);
  EXPECT_EQ(c.target, 10);
}

TEST_F(ProcTest, TheScreenBufferFollowsTheRememberedOne) {
  uint8_t a[16], b[16];
  ProcSetScreenBuffer(a);
  EXPECT_EQ(gBackBuffer, a);
  gBackBuffer = b;
  ProcSetScreenBuffer(nullptr);
  EXPECT_EQ(gBackBuffer, a);
}

TEST_F(ProcTest, AMovieStartSetsTheMovieWaitOfItsRequest) {
  gMovRequest.waitMode = 2;
  ProcPushCurrent();
  ProcSet(ProcMovieStart, nullptr);
  ProcRunFrame();
  EXPECT_EQ(gProc.code, ProcMovieWait);
  EXPECT_EQ(gProc.args[0], 1);
  EXPECT_EQ(gKeyState.reset, 1);
  ProcRunFrame();  // no movie plays: the wait ends
  EXPECT_EQ(gProc.code, ProcScript);
  gMovRequest = MovRequest{};
}

TEST_F(ProcTest, AWindowTransitionRunsAsProcess110AndTheTextGoesOnAfterIt) {
  Load("#Z00:\ntext \"ab\"\nend");
  SupportMwTransitionPending(3, 1);
  // The shared work starts the transition (process 110 over the script), whose handler runs in
  // the same frame; the window has no fade, so it changes at once and the process pops back.
  ProcRunFrame();
  EXPECT_EQ(gMwRuntime[3].shown, gMwRuntime[3].showTarget);
  EXPECT_EQ(gProc.code, ProcScript);
  EXPECT_EQ(gProcStack.depth, 0);
  EXPECT_EQ(Printed(), "");
  // After a transition the text gets its set-up pass, which pauses the script for one frame.
  ProcRunFrame();
  EXPECT_EQ(Printed(), "");
  EXPECT_EQ(gProc.code, ProcTextYield);
  ProcRunFrame();
  EXPECT_EQ(Printed(), "");
  ProcRunFrame();
  EXPECT_EQ(Printed(), "ab");
}

TEST_F(ProcTest, RedrawAndGraphicsWaitsReturnToTheScript) {
  const int32_t codes[] = {ProcRedraw,      ProcGrpFade, ProcGrpShake,   ProcBgmWait,
                           ProcPcmFadeWait, ProcKoeWait, ProcObjAnmWait, ProcSpdtWait};
  for (int32_t code : codes) {
    ProcReset();
    ProcPushCurrent();
    ProcSet(code, nullptr);
    ProcRunFrame();
    EXPECT_EQ(gProc.code, ProcScript) << code;
  }
}

class MouseKeysTest : public ProcTest {
 protected:
  void SetUp() override {
    ProcTest::SetUp();
    ASSERT_TRUE(PlatWindowStartup(PlatBackend::Headless));
    PlatWindowDesc desc{"ML_TEST", "test", 0,   PlatStylePopup | PlatStyleVisible, 0,
                        0,         640,    480, [](const PlatMsg&) { return 0; }};
    gMainWnd = PlatWindowCreate(desc);
    PlatWindowSetFocus(gMainWnd);
    PlatCursorSetPos(100, 100);
    gPlaySettings.mouseMove = 1;
    gFrameClock = 1000;
    ProcSet(ProcWaitTime, nullptr);  // a process with the shared work that does nothing else
    gWaitTimes.length[0] = 100000;
  }
  void TearDown() override {
    PlatWindowShutdown();
    gMainWnd = 0;
    gCtrlState = 0;
    ProcTest::TearDown();
  }
  static int32_t X() {
    int32_t x = 0, y = 0;
    PlatCursorGetPos(&x, &y);
    return x;
  }
};

TEST_F(MouseKeysTest, ArrowKeysMoveThePointerOnThePressAndThenWhileRepeating) {
  KeyRecord& right = gKeyState.records[kKeyRight];
  ProcRunFrame();  // nothing held: only the step time is remembered
  right.down = 1;
  right.pressed = 1;
  gFrameClock += 3;
  ProcRunFrame();
  EXPECT_EQ(X(), 108);  // one step on the press
  right.pressed = 0;
  gFrameClock += 50;
  ProcRunFrame();  // held before its auto-repeat: no move
  EXPECT_EQ(X(), 108);
  right.state = kKeyRepeating;
  gFrameClock += 35;
  ProcRunFrame();  // 35 ms of repeat: three steps, 5 ms carried over
  EXPECT_EQ(X(), 132);
  gFrameClock += 5;
  ProcRunFrame();  // with the carried 5 ms: one more step
  EXPECT_EQ(X(), 140);
  gCtrlState = 2;
  gFrameClock += 500;
  ProcRunFrame();  // at most ten steps a frame, 16 pixels with Ctrl
  EXPECT_EQ(X(), 140 + 160);
  gPlaySettings.mouseMove = 0;
  gFrameClock += 100;
  ProcRunFrame();
  EXPECT_EQ(X(), 300);
}

// A system initialisation starts the arrow keys' step time afresh: a key repeating from the first
// frame after it steps for the time since then, not for the time since the last frame before.
TEST_F(MouseKeysTest, TheSystemInitialisationStartsTheStepTimeAfresh) {
  KeyRecord& right = gKeyState.records[kKeyRight];
  ProcRunFrame();  // nothing held: the step time is 1000
  gFrameClock = gGameClock = 5000;
  ScriptClearFrameRequests();
  right.down = 1;
  right.state = kKeyRepeating;
  gFrameClock += 35;
  ProcRunFrame();
  EXPECT_EQ(X(), 124) << "three steps for 35 ms, not ten for the time before";
}

TEST_F(MouseKeysTest, AKeyWaitingForItsRepeatDoesNotJoinAPress) {
  KeyRecord& right = gKeyState.records[kKeyRight];
  KeyRecord& up = gKeyState.records[kKeyUp];
  ProcRunFrame();
  right.down = 1;  // held, its auto-repeat not yet started
  up.down = 1;
  up.pressed = 1;
  gFrameClock += 3;
  ProcRunFrame();
  int32_t x = 0, y = 0;
  PlatCursorGetPos(&x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 92);
  up.pressed = 0;
  up.state = kKeyRepeating;  // once a key repeats, every held key moves
  gFrameClock += 10;
  ProcRunFrame();
  PlatCursorGetPos(&x, &y);
  EXPECT_EQ(x, 108);
  EXPECT_EQ(y, 84);
}

}  // namespace
