// The main window: creation and destruction, the close question, the frame loop, Alt+Enter,
// the caption and the mouse messages.
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "blit/tables.h"
#include "graphics/dispmap.h"
#include "life/startup.h"
#include "platform/headless/sys_host.h"
#include "script/switches.h"
#include "tests/core/window/win_fixture.h"

namespace {

// 終了します。\nよろしいですか / 確認
constexpr char kQuestion[] =
    "\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb7\x81\x42\n"
    "\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9";
constexpr char kConfirm[] = "\x8a\x6d\x94\x46";

TEST_F(WinFixture, CreationBringsUpTheDisplayAndTheVolumeThread) {
  Open();
  EXPECT_NE(gMainWnd, 0);
  EXPECT_EQ(SysVolumeThreadRunning(), 1);
  ASSERT_NE(gBackBuffer, nullptr);
  // The back buffer points at the screen image's own memory and is not a copy.
  EXPECT_EQ(gBackBuffer, gScreenImage.data);
  EXPECT_NE(gBlendTable, nullptr);
  // The reset is still pending here; the next frame pass carries it out, so keys held while the
  // window opened do not count.
  EXPECT_EQ(gKeyState.reset, 1);
  // Outside debug mode the menu bar goes away and the configured mode (a 640 x 480 window) shows.
  EXPECT_EQ(gDbgMenuPresent, 0);
  EXPECT_EQ(PlatWindowGetMenu(gMainWnd), 0);
  EXPECT_EQ(gSizeMode, 1);
  EXPECT_TRUE(PlatWindowIsVisible(gMainWnd));
  int32_t w = 0, h = 0;
  PlatWindowGetClientSize(gMainWnd, &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
}

// The first request tears everything down; the two behind it in the queue must find nothing left
// to release.
TEST_F(WinFixture, DestructionReleasesEverythingOnceForManyRequests) {
  Open();
  PlatPostMessage(gMainWnd, PlatMsgKind::Destroy, 0);
  PlatPostMessage(gMainWnd, PlatMsgKind::Destroy, 0);
  PlatPostMessage(gMainWnd, PlatMsgKind::Destroy, 0);
  // Pump returns true once it has met the quit message, so a second quit would still be in the
  // queue for the check below.
  EXPECT_TRUE(Pump());
  EXPECT_EQ(SysVolumeThreadRunning(), 0);
  EXPECT_EQ(gBackBuffer, nullptr);
  EXPECT_EQ(gUpdateRects.handle, nullptr);
  EXPECT_EQ(gBlendTable, nullptr);
  // Only one quit message was posted.
  PlatMsg m{};
  EXPECT_FALSE(PlatPeekMessage(&m, true) && m.kind == PlatMsgKind::Quit);
}

TEST_F(WinFixture, MessagesAfterTheTeardownAreLeftAlone) {
  Open();
  WinSetSizeMode(0);
  ASSERT_EQ(gFullScreen, 1);
  PlatPostMessage(gMainWnd, PlatMsgKind::Destroy, 0);
  // Queued behind the destruction on purpose: if it were still obeyed, the display would change
  // again after it had been restored.
  PlatPostMessage(gMainWnd, PlatMsgKind::Command, kCmdFullScreen);
  PlatPostMessage(gMainWnd, PlatMsgKind::MouseMove, 0, 5, 5);
  EXPECT_TRUE(Pump());
  // The display stays restored: the size command came after the teardown.
  EXPECT_EQ(gFullScreen, 0);
  PlatMetrics m{};
  PlatGetMetrics(&m);
  // The desktop's own width is back, not the one set for full screen.
  EXPECT_EQ(m.screenWidth, 1024);
}

TEST_F(WinFixture, DebugModeKeepsTheMenuBar) {
  // Debug mode and size mode have to be set before Open, because creating the window reads them.
  gDebugMode = 1;
  gSizeMode = -1;
  Open();
  EXPECT_EQ(gDbgMenuPresent, kMenuMain);
  EXPECT_EQ(gMenuShown, 1);
  PlatMenu menu = PlatWindowGetMenu(gMainWnd);
  ASSERT_NE(menu, 0);
  EXPECT_GE(PlatMenuGetFlags(menu, kCmdWindow640), 0);
  // Without a stored size mode the desktop decides: 1024 x 768 gives a 640 x 480 window.
  EXPECT_EQ(gSizeMode, 1);
}

// One attempt to close the window. Without debug mode the question always comes; in debug mode it
// depends on the ini's warning setting.
struct CloseCase {
  int32_t debug;
  int32_t warning;
  int32_t answer;  // 0: no box expected
  bool ends;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << "debug " << c.debug << " warning " << c.warning << " answer " << c.answer;
}

class CloseQuestion : public WinFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuestion, AsksWhenItShouldAndEndsOnYes) {
  const CloseCase& c = GetParam();
  gDebugMode = c.debug;
  gIniDebugGameEndWarning = c.warning;
  Open();
  // An answer is queued only where a box is expected, so the log count below also shows that no
  // question was asked in the case without one.
  if (c.answer) PlatBoxQueueAnswer(c.answer);
  PlatPostMessage(gMainWnd, PlatMsgKind::Close, 0);
  EXPECT_EQ(Pump(), c.ends);
  ASSERT_EQ(PlatBoxLogCount(), c.answer ? 1 : 0);
  if (c.answer) {
    EXPECT_STREQ(PlatBoxLogGet(0)->text, kQuestion);
    EXPECT_STREQ(PlatBoxLogGet(0)->caption, kConfirm);
    EXPECT_EQ(PlatBoxLogGet(0)->buttons, PlatBoxButtons::YesNo);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, CloseQuestion,
                         ::testing::Values(CloseCase{0, 0, kPlatBoxYes, true},
                                           CloseCase{0, 0, kPlatBoxNo, false},
                                           CloseCase{1, 0, 0, true},
                                           CloseCase{1, 1, kPlatBoxYes, true},
                                           CloseCase{1, 1, kPlatBoxNo, false}));

// The box interrupts a game that has hidden the pointer. After No the game goes on, so both its
// wish and the real state must be hidden again.
TEST_F(WinFixture, CloseQuestionRestoresTheGamesPointerWish) {
  Open();
  WinSetSizeMode(0);  // full screen: the pointer really hides
  WinSetMouseDisp(0);
  EXPECT_FALSE(PlatHostCursorVisible());
  PlatBoxQueueAnswer(kPlatBoxNo);
  PlatPostMessage(gMainWnd, PlatMsgKind::Close, 0);
  Pump();
  EXPECT_EQ(gCursorWish, 0);
  EXPECT_FALSE(PlatHostCursorVisible());
}

TEST_F(WinFixture, ScreenSaverEndsOnInputAfterTheFirstMove) {
  PlatSetModulePath("C:\\GAME\\GAME.SCR");
  SysStartup("/s");
  // 0 means that /s does not end the program, so the window may be created.
  ASSERT_EQ(SysScreenSaverArgs(), 0);
  ASSERT_NE(WinCreateMainWindow(), 0);
  Pump();
  // The first mouse message only gives the saver a position to compare with; it may not end the
  // run, or the saver would close as soon as it appeared.
  PlatSendMessage(gMainWnd, PlatMsgKind::MouseMove, 0, 10, 10);
  EXPECT_FALSE(Pump());
  // One pixel of difference is enough to end it, and the zero box count below shows that no
  // question is asked.
  PlatSendMessage(gMainWnd, PlatMsgKind::MouseMove, 0, 10, 11);
  EXPECT_TRUE(Pump());
  EXPECT_EQ(PlatBoxLogCount(), 0);
}

TEST_F(WinFixture, FrameLoopRunsTheFramesAndEndsWithTheRunner) {
  // The runner limits the loop to 30 frames; without that WinMain would wait for somebody to close
  // the window.
  PlatRunnerSetFrames(30);
  PlatRunnerSetStep(16);
  EXPECT_EQ(WinMain(""), 0);
  EXPECT_EQ(PlatRunnerFramesDone(), 30);
  EXPECT_EQ(gWinLoopRunning, 1);
  EXPECT_EQ(gWinFirstFrameDone, 1);
  // The window was shown and painted at 640 x 480.
  int32_t w = 0, h = 0;
  EXPECT_NE(PlatWindowImage(gMainWnd, &w, &h), nullptr);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(SysVolumeThreadRunning(), 0);
}

// The volume thread keeps time with the virtual clock: a tick for every 100 ms of it, in the same
// order with the frames on every run, so two runs of the same input end with the same thread
// clock and write the same screens.
TEST_F(WinFixture, TwoRunsGiveTheSameScreensAndThreadClock) {
  int32_t clocks[2];
  std::vector<uint8_t> shots[2];
  for (int32_t run = 0; run < 2; ++run) {
    if (run > 0) {
      // Only needed before the second run: the first one starts from the state the fixture has
      // just made.
      StartOver();
    }
    // Both runs must begin at the same virtual time, or ticks and frames would fall differently.
    PlatClockSet(0);
    PlatRunnerSetFrames(40);
    PlatRunnerSetStep(16);
    const std::string shot = folder_->HostPath() + "/run" + std::to_string(run) + ".png";
    ASSERT_TRUE(PlatRunnerAddShot(39, shot.c_str()));
    const uint32_t start = PlatTickMs();
    ASSERT_EQ(WinMain(""), 0);
    const int32_t elapsed = static_cast<int32_t>(PlatTickMs() - start);
    clocks[run] = gThreadClock.load();
    // The thread clock moves in whole ticks, so any remainder means it was changed from elsewhere.
    EXPECT_EQ(clocks[run] % kVolumeTickMs, 0) << "run " << run;
    // It may lag behind the elapsed time by less than two ticks and may never run ahead. With 640
    // ms elapsed and ticks of 100, 500 and 600 pass, but 400 and 700 do not.
    EXPECT_GT(clocks[run], elapsed - 2 * kVolumeTickMs) << "run " << run;
    EXPECT_LE(clocks[run], elapsed) << "run " << run;
    std::ifstream in(shot, std::ios::binary);
    shots[run].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Two empty files would compare equal, so a picture that was not written has to be caught
    // here.
    ASSERT_FALSE(shots[run].empty());
  }
  EXPECT_EQ(clocks[0], clocks[1]);
  EXPECT_EQ(shots[0], shots[1]);
}

// The two wheel directions have separate flags, so turning back does not cancel the first turn;
// the frame pass clears both.
TEST_F(WinFixture, FramePassClearsTheDirtyFlagAndTheWheel) {
  Open();
  PlatSendMessage(gMainWnd, PlatMsgKind::Wheel, 120);
  PlatSendMessage(gMainWnd, PlatMsgKind::Wheel, -120);
  EXPECT_EQ(gWheelForward, 1);
  EXPECT_EQ(gWheelBackward, 1);
  gWindowDirty = 1;
  WinFramePass();
  EXPECT_EQ(gWindowDirty, 0);
  EXPECT_EQ(gWheelForward, 0);
  EXPECT_EQ(gWheelBackward, 0);
}

TEST_F(WinFixture, FramePassInvalidatesTheListedRectangles) {
  Open();
  Pump();
  WinFramePass();  // the first frame redraws the whole screen
  Pump();
  // Forgets the invalidations of the first, full redraw, so only those of the marked rectangle are
  // counted.
  PlatRecordsClear();
  // The composition turns the marked cells into the update rectangle (0, 8)-(23, 31).
  DispMapAlloc();
  // The corners are widened to cells of 8 pixels: x from 5 to 20 becomes 0 to 23 and y from 10 to
  // 30 becomes 8 to 31. The expected rectangle below has exclusive right and bottom edges, hence
  // 24 and 32.
  DispMapMarkRect(5, 10, 20, 30);
  WinFramePass();
  ExpectOneInvalidation({0, 8, 24, 32});
  // A frame without changes invalidates nothing.
  PlatRecordsClear();
  WinFramePass();
  EXPECT_EQ(PlatRecordInvalidationCount(), 0);
  DispMapFree();
}

TEST_F(WinFixture, MiddleButtonCountsAsALeftPressTwice) {
  Open();
  PlatSendMessage(gMainWnd, PlatMsgKind::ButtonDown, PlatButtonMiddle, 100, 100);
  PlatSendMessage(gMainWnd, PlatMsgKind::ButtonUp, PlatButtonMiddle, 100, 100);
  // Press and release of the middle button each count as a left press, which makes two events, and
  // the decide key counts them too. The press stays pending, unlike after the real left click in
  // the next test.
  EXPECT_EQ(gKeyState.records[kKeyVkBase + PlatVkLeftButton].events, 2);
  EXPECT_EQ(gKeyState.records[kKeyDecide].events, 2);
  EXPECT_EQ(gMouseView.leftPending, 1);
}

TEST_F(WinFixture, ClickPositionsInGameCoordinates) {
  Open();
  // Size mode 2 shows the game at half size, so window positions are doubled: (50, 25) becomes
  // (100, 50) and (60, 30) becomes (120, 60).
  SetSizeModeAndPump(2);
  PlatSendMessage(gMainWnd, PlatMsgKind::ButtonDown, PlatButtonLeft, 50, 25);
  PlatSendMessage(gMainWnd, PlatMsgKind::ButtonUp, PlatButtonLeft, 60, 30);
  EXPECT_EQ(gMouseView.leftPressX, 100);
  EXPECT_EQ(gMouseView.leftPressY, 50);
  EXPECT_EQ(gMouseView.leftClickX, 120);
  EXPECT_EQ(gMouseView.leftClickY, 60);
  EXPECT_EQ(gMouseView.leftPending, 0);
}

TEST_F(WinFixture, AltEnterPostsTheOtherSizeCommand) {
  Open();
  for (int32_t mode : {0, 1, 2}) {
    gSizeMode = mode;
    // Set by hand, since this test calls the handler directly instead of sending the keys; the
    // next test goes the whole way.
    gAltEnterSeen = 1;
    gKeyState.reset = 0;
    WinKeyAltEnter();
    PlatMsg m{};
    ASSERT_TRUE(PlatPeekMessage(&m, true));
    EXPECT_EQ(m.kind, PlatMsgKind::Command);
    // Full screen goes back to the 640 window, and either window size goes to full screen.
    EXPECT_EQ(m.value, mode == 0 ? kCmdWindow640 : kCmdFullScreen);
    EXPECT_EQ(gKeyState.reset, 1);
  }
}

TEST_F(WinFixture, AltEnterSwitchesThroughTheFrameStep) {
  // The shortcut has to be switched on by the ini setting.
  gIniAltEnterUse = 1;
  Open();
  WinFramePass();  // the key table's reset
  // Pump delivers the key messages and the frame pass evaluates them, so press and release each
  // need both calls. The switch comes as a posted command, which is why one more Pump follows.
  PlatInputKey(PlatVkAlt, true);
  PlatInputKey(PlatVkEnter, true);
  Pump();
  WinFramePass();
  PlatInputKey(PlatVkEnter, false);
  Pump();
  WinFramePass();
  Pump();  // the posted size command
  EXPECT_EQ(gSizeMode, 0);
  EXPECT_EQ(gFullScreen, 1);
}

struct CaptionCase {
  int32_t subtitle, debugFlag, stepMode;
  const char* expected;
};

void PrintTo(const CaptionCase& c, std::ostream* os) {
  *os << "subtitle " << c.subtitle << " debug " << c.debugFlag << " step " << c.stepMode;
}

class Caption : public WinFixture, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(Caption, MarkersInDebugMode) {
  Open();
  // Set after Open, so the window itself was created as in a normal run.
  gDebugMode = 1;
  std::strcpy(gCaption, "GAME");
  std::strcpy(gSaveBlock.title, "T");
  gSubtitleOn = GetParam().subtitle;
  gDbgDebugFlag = GetParam().debugFlag;
  gDbgStepMode = GetParam().stepMode;
  WinUpdateCaption();
  char text[600];
  PlatWindowGetCaption(gMainWnd, text, sizeof text);
  EXPECT_STREQ(text, GetParam().expected);
}

// These are macros so that the compiler can join them with the neighbouring string literals in the
// table below.
#define DEBUG_MARK "\x81\x40\x81\x40\x81\xa1\xc3\xde\xca\xde\xaf\xb8\xde"  // 　　■ﾃﾞﾊﾞｯｸﾞ
#define STEP_MARK "\x81\x40\x81\xa1\xdc\xdd\xbd\xc3\xaf\xcc\xdf"  // 　■ﾜﾝｽﾃｯﾌﾟ
// The first marker after the name is set off by two full-width blanks. The step marker brings just
// one, so it needs an extra one when it stands alone, but not behind the debug marker.
INSTANTIATE_TEST_SUITE_P(Flags, Caption,
                         ::testing::Values(CaptionCase{1, 0, 0, "GAME T"},
                                           CaptionCase{0, 0, 0, "GAME"},
                                           CaptionCase{1, 1, 0, "GAME T" DEBUG_MARK},
                                           CaptionCase{0, 0, 1, "GAME\x81\x40" STEP_MARK},
                                           CaptionCase{1, 1, 1, "GAME T" DEBUG_MARK STEP_MARK},
                                           CaptionCase{0, 1, 1, "GAME" DEBUG_MARK STEP_MARK}));

TEST_F(WinFixture, CaptionHasNoMarkersOutsideDebugMode) {
  Open();
  std::strcpy(gCaption, "GAME");
  // The flag alone must not show in the caption as long as debug mode is off.
  gDbgDebugFlag = 1;
  WinUpdateCaption();
  char text[600];
  PlatWindowGetCaption(gMainWnd, text, sizeof text);
  EXPECT_STREQ(text, "GAME");
}

}  // namespace
