// Size modes and their placements, the display switch and its failures, the display-change
// rule, the menu bar's auto-reveal and the pointer position.
#include <ostream>

#include "script/switches.h"
#include "tests/core/window/win_fixture.h"

namespace {

// These tests set a size mode on a headless desktop and check the window, display and pointer
// state that follows. A mode change leaves its placement in gPendingPlacement, so the client area
// is read after that placement has been applied and the queued messages dispatched. The desktop
// size and the debug setting are given before Open when the start-up itself must see them. The
// display tests count failed switches and use gDisplayChanging to tell the program's own change
// from a foreign one.
struct ModeCase {
  int32_t desktopW, desktopH;
  int32_t mode;
  int32_t storedMode;
  int32_t clientW, clientH;
  int32_t stretched, fullScreen;
};

// GoogleTest finds this overload by argument-dependent lookup and names a failing case with it
// instead of dumping the struct's bytes.
void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << "mode " << c.mode << " on " << c.desktopW << "x" << c.desktopH;
}

// WinFixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SizeMode : public WinFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SizeMode, PlacementOfEachMode) {
  const ModeCase& c = GetParam();
  PlatHostSetScreen(c.desktopW, c.desktopH);
  Open();
  WinSetSizeMode(c.mode);
  EXPECT_EQ(gSizeMode, c.storedMode);
  EXPECT_EQ(gStretched, c.stretched);
  EXPECT_EQ(gFullScreen, c.fullScreen);
  WinApplyPlacement(gPendingPlacement);
  Pump();
  int32_t w = 0, h = 0;
  PlatWindowGetClientSize(gMainWnd, &w, &h);
  EXPECT_EQ(w, c.clientW);
  EXPECT_EQ(h, c.clientH);
  EXPECT_TRUE(PlatWindowIsVisible(gMainWnd));
}

// The stretched flag is 1 exactly where the client area differs from 640 x 480: mode 6 gives 480 x
// 360, three quarters of it. Mode 4 covers the whole desktop, yet full screen stays 0; that flag
// belongs to mode 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, SizeMode,
    ::testing::Values(
        ModeCase{1024, 768, 0, 0, 640, 480, 0, 1}, ModeCase{1024, 768, 1, 1, 640, 480, 0, 0},
        ModeCase{1024, 768, 2, 2, 320, 240, 1, 0},
        // 1280 x 960 does not fit a 1024 x 768 desktop: a 640 x 480 window.
        ModeCase{1024, 768, 3, 1, 640, 480, 0, 0}, ModeCase{1920, 1080, 3, 3, 1280, 960, 1, 0},
        ModeCase{1024, 768, 4, 4, 1024, 768, 1, 0}, ModeCase{1024, 768, 6, 6, 480, 360, 1, 0},
        ModeCase{1024, 768, 9, 9, 640, 480, 0, 0}));

TEST_F(WinFixture, ToolSizeHasNoClientHeightAndPausesLonger) {
  Open();
  SetSizeModeAndPump(5);
  int32_t w = 0, h = 0;
  PlatWindowGetClientSize(gMainWnd, &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 0);
  // A zero height keeps the height the window had.
  EXPECT_EQ(gClientHeight, 480);
  uint32_t before = PlatTickMs();
  SysFramePace();
  EXPECT_EQ(PlatTickMs() - before, 100u);
}

TEST_F(WinFixture, WindowPlacementIsCentredAndFullScreenPutsTheCaptionAbove) {
  Open();
  PlatRect r{};
  WinSetSizeMode(1);
  WinApplyPlacement(gPendingPlacement);
  PlatWindowGetRect(gMainWnd, &r);
  PlatMetrics m{};
  PlatGetMetrics(&m);
  int32_t w = r.right - r.left;
  int32_t h = r.bottom - r.top;
  // The outer rectangle, frame included, is centred, not the client area. An outer width of 646
  // would give (1024 - 646) / 2 = 189.
  EXPECT_EQ(r.left, (1024 - w) / 2);
  EXPECT_EQ(r.top, (768 - h) / 2);
  WinSetSizeMode(0);
  WinApplyPlacement(gPendingPlacement);
  PlatWindowGetRect(gMainWnd, &r);
  // Top plus frame plus caption comes to 1, so both lie above screen row 1. With a caption of 19
  // and a frame of 3 the top would be -21.
  EXPECT_EQ(r.top, 1 - m.captionHeight - m.frameHeight);
}

struct DefaultCase {
  int32_t w, h, mode;
};

void PrintTo(const DefaultCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }

class DefaultRule : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultRule, ModeFromTheDesktop) {
  EXPECT_EQ(WinDefaultSizeMode(GetParam().w, GetParam().h), GetParam().mode);
}

// Exactly 640 x 480 gives mode 0, and both sides larger give mode 1. Everything else here gives 2,
// even 800 x 480, whose height only equals 480.
INSTANTIATE_TEST_SUITE_P(Desktops, DefaultRule,
                         ::testing::Values(DefaultCase{640, 480, 0}, DefaultCase{640, 400, 2},
                                           DefaultCase{1024, 768, 1}, DefaultCase{800, 480, 2},
                                           DefaultCase{600, 800, 2}, DefaultCase{641, 481, 1}));

TEST_F(WinFixture, DebugStartChoosesByTheDesktop) {
  // Open writes this value into Gameexe.ini before the start-up reads it, so it has to be set
  // first.
  gDebugMode = 1;
  PlatHostSetScreen(640, 480);
  Open();
  EXPECT_EQ(gSizeMode, 0);
  EXPECT_EQ(gFullScreen, 1);
  // A 640 x 480 display needed no switch: the display-change flag is not set.
  EXPECT_EQ(gDisplayChanging, 0);
}

TEST_F(WinFixture, DisplaySwitchGivesUpAfterTenTries) {
  Open();
  PlatHostFailDisplaySwitches(10);
  uint32_t before = PlatTickMs();
  WinSetSizeMode(0);
  EXPECT_EQ(gFullScreen, 0);
  EXPECT_EQ(gDisplayChanging, 0);
  // The requested mode stays stored although full screen was not reached.
  EXPECT_EQ(gSizeMode, 0);
  // Ten failed tries at 500 ms each make 5000 ms, so the last failure is waited out too.
  EXPECT_EQ(PlatTickMs() - before, 5000u);
}

TEST_F(WinFixture, DisplaySwitchSucceedsOnALaterTry) {
  Open();
  PlatHostFailDisplaySwitches(3);
  WinSetSizeMode(0);
  EXPECT_EQ(gFullScreen, 1);
  Pump();  // the display change it caused
  EXPECT_EQ(gDisplayChanging, 0);
  EXPECT_EQ(gSizeMode, 0);
  WinSetSizeMode(1);
  EXPECT_EQ(gFullScreen, 0);
  PlatMetrics m{};
  PlatGetMetrics(&m);
  // Going back to a window restores the 1024-wide desktop that the switch had replaced.
  EXPECT_EQ(m.screenWidth, 1024);
}

TEST_F(WinFixture, ForeignDisplayChangeChoosesTheModeAgain) {
  Open();
  ASSERT_EQ(gSizeMode, 1);
  PlatHostSetScreen(640, 480);
  // With the flag at 0 the handler takes the change as foreign: it stores the new desktop size and
  // chooses the mode from it.
  gDisplayChanging = 0;
  WinOnDisplayChange();
  EXPECT_EQ(gDesktopWidth, 640);
  EXPECT_EQ(gDesktopHeight, 480);
  EXPECT_EQ(gSizeMode, 0);
  // The program's own change is only acknowledged.
  gDisplayChanging = 1;
  PlatHostSetScreen(800, 600);
  WinOnDisplayChange();
  EXPECT_EQ(gDisplayChanging, 0);
  // The 800 x 600 screen is not taken over; the handler only cleared the flag, so the desktop size
  // and mode keep their earlier values.
  EXPECT_EQ(gDesktopWidth, 640);
  EXPECT_EQ(gSizeMode, 0);
}

TEST_F(WinFixture, MenuBarRevealsAtTheTopInFullScreen) {
  gDebugMode = 1;
  PlatHostSetScreen(640, 480);
  Open();
  ASSERT_EQ(gFullScreen, 1);
  // Hiding the menu first makes sure that the mouse move at y = 5 is what shows it.
  WinMenuHide();
  WinSetMouseDisp(0);
  EXPECT_FALSE(PlatHostCursorVisible());
  PlatSendMessage(gMainWnd, PlatMsgKind::MouseMove, 0, 100, 5);
  EXPECT_EQ(gMenuShown, 1);
  EXPECT_NE(PlatWindowGetMenu(gMainWnd), 0);
  EXPECT_TRUE(PlatHostCursorVisible());
  int32_t w = 0, h = 0;
  PlatWindowGetClientSize(gMainWnd, &w, &h);
  // The client area keeps its full 480 rows while the menu bar is shown.
  EXPECT_EQ(h, 480);
  PlatSendMessage(gMainWnd, PlatMsgKind::MouseMove, 0, 100, 200);
  EXPECT_EQ(gMenuShown, 0);
  EXPECT_FALSE(PlatHostCursorVisible());
}

TEST_F(WinFixture, PointerIsAlwaysVisibleInAWindow) {
  Open();
  WinSetMouseDisp(0);
  EXPECT_EQ(gSaveBlock.play.mouseDisp, 0);
  // The wish to hide is kept while the window overrides it, and takes effect as soon as mode 0 is
  // set.
  EXPECT_EQ(gCursorWish, 0);
  EXPECT_TRUE(PlatHostCursorVisible());
  WinSetSizeMode(0);
  EXPECT_FALSE(PlatHostCursorVisible());
  WinSetSizeMode(1);
  EXPECT_TRUE(PlatHostCursorVisible());
}

TEST_F(WinFixture, CursorPositionInAStretchedWindow) {
  Open();
  SetSizeModeAndPump(2);
  WinSetCursorPos(100, 50);
  // Mode 2 shows the 640 x 480 picture in 320 x 240, so client coordinates are half the game's:
  // (100, 50) becomes (50, 25).
  EXPECT_EQ(gMouseClientX, 50);
  EXPECT_EQ(gMouseClientY, 25);
  EXPECT_EQ(gMouseX, 100);
  EXPECT_EQ(gMouseY, 50);
  int32_t sx = 0, sy = 0;
  ASSERT_TRUE(PlatCursorGetPos(&sx, &sy));
  PlatWindowScreenToClient(gMainWnd, &sx, &sy);
  EXPECT_EQ(sx, 50);
  EXPECT_EQ(sy, 25);
}

}  // namespace
