// Input around text output: skip mode over read and unread text, Ctrl skip, the cancel of skip
// mode by input, auto mode, and the windows hidden by the player; then the backlog: its rings,
// paging through stored pages and leaving them.
#include <algorithm>

#include "core/config/frame.h"
#include "core/window/keys.h"
#include "core/window/pacing.h"
#include "core/window/window.h"
#include "message/input.h"
#include "message/select.h"
#include "platform/plat_window_host.h"
#include "script/frame.h"
#include "state/readflag.h"
#include "tests/message/mw_fixture.h"

namespace {

class InputTest : public MwTest {
 protected:
  void SetUp() override {
    MwTest::SetUp();
    gKeyState = KeyState{};
    gFrameClock = 0x7FFFFF00;
    BackInit();
    ReadFlagEntry& e = gReadFlags[1];
    MemFree(&e.bits.handle, &e.bits.data);
    ASSERT_TRUE(MemAlloc(&e.bits.handle, &e.bits.data, 2, "QUV_READ_FLAG"));
    e.bitCount = 16;
    e.byteCount = 2;
  }
  void TearDown() override {
    ReadFreeFlags();
    BackFree();
    MwTest::TearDown();
  }

  static void Frame(std::initializer_list<int32_t> released = {},
                    std::initializer_list<int32_t> pressed = {}) {
    for (int32_t k : released) gKeyState.records[k].released = 1;
    for (int32_t k : pressed) gKeyState.records[k].pressed = 1;
    ProcRunFrame();
    for (KeyRecord& r : gKeyState.records) r.pressed = r.released = 0;
    gFrameClock = static_cast<int32_t>(static_cast<uint32_t>(gFrameClock) + 16);
    gGameClock += 16;
  }
  // Frames until the script waits for the player (a text wait that lasts three frames) or ends.
  static void RunToWait(int32_t limit = 100) {
    for (int32_t frames = 0, waiting = 0; frames < limit && waiting < 3 && !Halted(); ++frames) {
      Frame();
      waiting = gProc.code == ProcTextWait ? waiting + 1 : 0;
    }
  }
  // The page whose wait is running: its source line is 100 + the page.
  static int32_t WaitingPage() { return gScriptContext.line - 100; }
  // A scene of pages "P0".."Pn-1", each with a read-flag marker and a page wait.
  static std::string Pages(int32_t count) {
    std::string s = ".scene 1\n#Z00:\n";
    for (int32_t i = 0; i < count; ++i)
      s += "line " + std::to_string(100 + i) + "\nflag\ntext \"P" + std::to_string(i) +
           "\"\ncmd 0 3 210 0\n";
    return s + "set A[0] = 1\n";
  }
  static bool Finished() { return Var(0, 0) == 1; }
};

TEST_F(InputTest, SkipModeSkipsReadTextAndStopsAtUnreadText) {
  struct Case {
    int32_t ctrlUse, skipMode, ctrlHeld;
    bool firstRead;
    int32_t waitsAt;  // the page that waits first (2: none)
    int32_t skipModeAfter;
  };
  const Case cases[] = {
      {1, 1, 0, true, 1, 0},   // the read page is skipped; the unread one ends skip mode
      {1, 1, 0, false, 0, 0},  // unread text at once
      {1, 0, 2, false, 2, 0},  // Ctrl skips any text
      {0, 1, 2, true, 0, 1},   // without CTRL_USE neither skips
  };
  for (const Case& c : cases) {
    StartOver();
    Load(Pages(2));
    if (c.firstRead) ReadSetFlag(1, 0);
    gPlaySettings.ctrlUse = c.ctrlUse;
    gMsgSkipMode = c.skipMode;
    gCtrlState = c.ctrlHeld;
    RunToWait();
    gCtrlState = 0;
    const int32_t waitedAt = gProc.code == ProcTextWait ? WaitingPage() : 2;
    EXPECT_EQ(waitedAt, c.waitsAt) << c.ctrlUse << c.skipMode << c.ctrlHeld << c.firstRead;
    EXPECT_EQ(gMsgSkipMode, c.skipModeAfter) << c.ctrlUse << c.skipMode << c.ctrlHeld;
  }
}

TEST_F(InputTest, SkipModeEndsAtTheReleaseOfAKeyPressedWhileSkipping) {
  gMsgSkipMode = 1;
  gPlaySettings.ctrlUse = 1;
  for (int32_t key : {kKeyDecide, kKeyCancel, kKeySpace, kKeyPageUp, kKeyPageDown}) {
    gMsgSkipMode = 1;
    gKeyState.records[key].pressed = 1;
    MsgCancelSkip();
    gKeyState.records[key].pressed = 0;
    EXPECT_EQ(gMsgSkipMode, 1) << key;  // the press only arms it
    gKeyState.records[key].released = 1;
    MsgCancelSkip();
    gKeyState.records[key].released = 0;
    EXPECT_EQ(gMsgSkipMode, 0) << key;
    EXPECT_EQ(gSkipCancelArmed, 0);
  }
  // A release without a press while skipping does nothing.
  gMsgSkipMode = 1;
  gKeyState.records[kKeyDecide].released = 1;
  MsgCancelSkip();
  EXPECT_EQ(gMsgSkipMode, 1);
}

TEST_F(InputTest, SkippingSpeedsTheGameClockUpExceptInAChoice) {
  struct Case {
    int32_t readSkip, ctrl, process, speedUp;
  };
  const Case cases[] = {{1, 0, ProcTextWait, 2},
                        {0, 1, ProcTextWait, 3},
                        {1, 1, ProcTextWait, 3},
                        {1, 1, ProcSelInput, 0},
                        {0, 0, ProcTextWait, 0}};
  for (const Case& c : cases) {
    gClockSpeedUp = 0;
    gMsgReadSkip = c.readSkip;
    gCtrlSkip = c.ctrl;
    gProc.code = c.process;
    MsgSetSkipClock();
    EXPECT_EQ(gClockSpeedUp, c.speedUp) << c.readSkip << c.ctrl << c.process;
  }
  gProc.code = ProcScript;
}

TEST_F(InputTest, AutoModeEndsThePageWaitAfterItsReadingTimeOverAnyText) {
  gMsgAutoMode = 1;
  gSysComConfigs[13].mode = 1;
  gMsgAutoCharTime = 100;
  gMsgAutoMinTime = 500;
  Load(Pages(2));
  RunToWait();
  ASSERT_EQ(gProc.code, ProcTextWait);
  // Two characters count as 7: 7 x 100 + 500 ms of frame clock, then the minimum once more.
  int32_t frames = 3;  // the frames RunToWait saw waiting
  while (gProc.code == ProcTextWait && frames < 500) {
    Frame();
    ++frames;
  }
  EXPECT_GE(frames * 16, 1200);
  EXPECT_LE(frames * 16, 1200 + 500 + 64);
  RunToWait();
  EXPECT_EQ(WaitingPage(), 1);
  gMsgAutoMode = 0;
}

TEST_F(InputTest, SpaceHidesTheWindowsAndTheReleaseThatShowsThemOpensNoMenu) {
  Load(Pages(1));
  RunToWait();
  ASSERT_EQ(gProc.code, ProcTextWait);
  R(gScriptContext.window).obj.shown = 1;
  Frame({kKeySpace});
  EXPECT_EQ(gProc.code, ProcMwHidden);
  EXPECT_EQ(gMwHidden, 1);
  Frame();
  EXPECT_EQ(gProc.code, ProcMwHidden);
  gPlaySettings.syscomUse = 1;
  const int32_t menus = PlatHostPopupCount();
  Frame({kKeyCancel});
  EXPECT_EQ(gProc.code, ProcTextWait);
  EXPECT_EQ(gMwHidden, 0);
  EXPECT_EQ(PlatHostPopupCount(), menus);
  // The system menu's request hides them too.
  gMwHideRequest = 1;
  Frame();
  EXPECT_EQ(gProc.code, ProcMwHidden);
  EXPECT_EQ(gMwHideRequest, 0);
}

// The frame's MOVE_BOX drags the window while the left button is held, for windows whose own
// switch is on.
TEST_F(InputTest, TheMoveBoxDragsOnlyAWindowThatAllowsIt) {
  for (bool moveUse : {true, false}) {
    StartOver();
    Load(Pages(1));
    RunToWait();
    ASSERT_EQ(gProc.code, ProcTextWait);
    const int32_t w = gScriptContext.window;
    gWakuType[0] = 1;
    gWakuConfigs[0][0].moveBox = WakuBox{0, 0, 0, 40, 10};
    for (MwState& other : gSaveBlock.mwState) other.moveUse = other.clearUse = 0;
    S(w).wakuSetNo = 0;
    S(w).wakuNo = 0;
    S(w).wakuMod = 1;
    S(w).moveUse = moveUse ? 1 : 0;
    R(w).obj.shown = 1;
    gPlaySettings.windowMoveUse = gPlaySettings.windowClearUse = 1;
    MwLayoutAll();
    const int32_t x0 = S(w).x, y0 = S(w).y;
    gMouseX = R(w).frameX + 5;
    gMouseY = R(w).frameY + 5;
    KeyRecord& left = gKeyState.records[kKeyLeftButton];
    left.down = 1;
    Frame({}, {kKeyLeftButton});
    EXPECT_EQ(gProc.code, moveUse ? ProcMwMove : ProcTextWait);
    gMouseFocus = 0;  // the pointer over the client area
    gMouseX += 30;
    gMouseY += 20;
    Frame();
    left.down = 0;
    Frame();
    EXPECT_EQ(gProc.code, ProcTextWait);
    EXPECT_EQ(S(w).x, x0);  // as wide as the screen: it cannot move sideways
    EXPECT_EQ(S(w).y, moveUse ? y0 + 20 : y0);
  }
}

// Ten pages read, the eleventh waiting: the backlog shows them back to the first and returns.
TEST_F(InputTest, TheBacklogShowsStoredPagesBackToTheFirstAndReturnsToTheLivePage) {
  gPlaySettings.windowMsgbkUse = gPlaySettings.windowMsgbkBackup = 1;
  for (MwState& s : gSaveBlock.mwState) s.msgBkBackup = 1;
  Load(Pages(11));
  for (int32_t page = 0; page < 10; ++page) {
    RunToWait();
    ASSERT_EQ(gProc.code, ProcTextWait) << page;
    Frame({kKeyDecide});
  }
  RunToWait();
  ASSERT_EQ(gProc.code, ProcTextWait);
  EXPECT_EQ(gBackCount, 10);
  EXPECT_EQ(gBackRingIndex, 10);
  const int32_t w = gScriptContext.window;
  Frame({kKeyPageUp});
  ASSERT_EQ(gProc.code, ProcBackBrowse);
  EXPECT_EQ(gBackView, 1);
  EXPECT_EQ(gBackPanelShown, 0);  // entered by the key: no panel
  EXPECT_STREQ(gBackPageText, "P9");
  EXPECT_EQ(gBackPageLine, 109);
  for (int32_t view = 2; view <= 10; ++view) Frame({}, {kKeyPageUp});
  EXPECT_EQ(gBackView, 10);
  EXPECT_STREQ(gBackPageText, "P0");
  Frame({}, {kKeyPageUp});  // there is no older page
  EXPECT_EQ(gBackView, 10);
  gWheelBackward = 1;  // the wheel turns back toward the live page
  Frame();
  gWheelBackward = 0;
  EXPECT_EQ(gBackView, 9);
  EXPECT_STREQ(gBackPageText, "P1");
  // The stored pages are drawn in the backlog colours; the live page in its own.
  EXPECT_EQ(gMwRuntime[w].obj.shown, 1);
  // Leaving with the cancel key (the right button) does not also open the system menu.
  gPlaySettings.syscomUse = 1;
  const int32_t menus = PlatHostPopupCount();
  Frame({kKeyCancel});
  EXPECT_EQ(PlatHostPopupCount(), menus);
  EXPECT_EQ(gProc.code, ProcTextWait);
  EXPECT_EQ(gBackView, 0);
  EXPECT_STREQ(gBackPageText, "P10");
  EXPECT_EQ(gBackCount, 10);  // browsing stores nothing
  Frame({kKeyDecide});
  RunToWait();
  EXPECT_TRUE(Finished());
}

TEST_F(InputTest, OverAPanelBoxTheCancelKeyDoesNotLeaveTheBacklog) {
  gBackCount = 2;
  gBackView = 1;
  ProcPushCurrent();
  ProcSet(ProcBackBrowse, nullptr);
  gBackPanelHover[kBackPanelLeft] = 1;
  gKeyState.records[kKeyCancel].released = 1;
  BackRunBrowse();
  EXPECT_EQ(gProc.code, ProcBackBrowse);
  gBackPanelHover[kBackPanelLeft] = 0;  // moved off the box
  BackRunBrowse();
  gKeyState.records[kKeyCancel].released = 0;
  EXPECT_EQ(gProc.code, ProcScript);
  EXPECT_EQ(gBackView, 0);
  EXPECT_EQ(gSysComBlocked, 1);
}

TEST_F(InputTest, PageUpWithNoStoredPageDoesNothing) {
  gPlaySettings.windowMsgbkUse = 1;
  Load(Pages(1));
  RunToWait();
  Frame({kKeyPageUp});
  EXPECT_EQ(gProc.code, ProcTextWait);
  EXPECT_EQ(gBackView, 0);
}

class BacklogTest : public MwTest {
 protected:
  void SetUp() override {
    MwTest::SetUp();
    BackInit();
    gPlaySettings.windowMsgbkBackup = 1;
    for (int32_t n = 0; n < kMwWindowCount; ++n) {
      gMwState[n].msgBkBackup = 1;
      R(n).live.open = 0;
    }
  }
  void TearDown() override {
    BackFree();
    MwTest::TearDown();
  }
  // Window n's live page as one committed page would have it.
  static void Live(int32_t n, int32_t scene, int32_t open = 1) {
    MwFreeLiveLog(n, 0);
    R(n).live.open = open;
    MwLogChar(n, 2, 3, 'A' + scene % 26, 8, 1, 2, kMojiChar, 0, 0);
    R(n).live.scene = scene;
  }
};

TEST_F(BacklogTest, TheRingKeeps99PagesAndViewsCountBackFromTheLatest) {
  for (int32_t k = 0; k < 150; ++k) {
    Live(3, k);
    BackStorePage(1);
  }
  EXPECT_EQ(gBackCount, 99);
  EXPECT_EQ(gBackRingIndex, 50);
  for (auto [view, scene] : {std::pair{1, 149}, {2, 148}, {99, 51}}) {
    const BackPage* p = BackRingPage(3, BackRingSlot(view));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->scene, scene) << view;
    EXPECT_EQ(p->count, 1);
    EXPECT_EQ(static_cast<const MojiEntry*>(p->log.data)[0].code, 'A' + scene % 26);
  }
  // The slot is always within the ring, whatever the distance.
  for (int32_t back : {0, 50, 51, 99, 100, 250, -3}) {
    const int32_t slot = BackRingSlot(back);
    EXPECT_GE(slot, 0);
    EXPECT_LT(slot, kBackRingPages);
  }
}

// A release and a new start (a load) leave every ring as new, however many pages were stored; in
// between, the rings and the pages' blocks are out of the memory table.
TEST_F(BacklogTest, AReleaseAndAStartLeaveEveryRingAsNew) {
  for (int32_t pages : {0, 1, 7, 150}) {
    SCOPED_TRACE(pages);
    Live(3, 0, 0);
    Live(9, 0, 0);
    const int32_t made = gMemBlockCount;  // the rings, the two live pages' logs and the rest
    for (int32_t k = 0; k < pages; ++k) {
      Live(3, k);
      Live(9, k + 1);
      BackStorePage(1);
    }
    Live(3, 0, 0);
    Live(9, 0, 0);
    BackFree();
    EXPECT_EQ(gMemBlockCount, made - kMwWindowCount);
    BackInit();
    EXPECT_EQ(gMemBlockCount, made);
    EXPECT_EQ(gBackCount, 0);
    EXPECT_EQ(gBackRingIndex, 0);
    for (int32_t n = 0; n < kMwWindowCount; ++n) {
      const auto* bytes = static_cast<const uint8_t*>(gBackRings[n].data);
      ASSERT_NE(bytes, nullptr);
      const size_t size = kBackRingPages * sizeof(BackPage);
      ASSERT_EQ(std::count(bytes, bytes + size, 0), ptrdiff_t(size)) << "ring " << n;
    }
  }
}

TEST_F(BacklogTest, OnlyOpenWindowsWithBackupOnAreRecorded) {
  // No window recorded: index and count stay.
  Live(1, 5, 0);
  BackStorePage(1);
  EXPECT_EQ(gBackCount, 0);
  EXPECT_EQ(gBackRingIndex, 0);
  // A window whose own backup switch is off is stored as closed beside one that is recorded.
  Live(1, 6);
  Live(2, 7);
  gMwState[2].msgBkBackup = 0;
  BackStorePage(1);
  EXPECT_EQ(gBackCount, 1);
  EXPECT_EQ(BackRingPage(1, 0)->open, 1);
  EXPECT_EQ(BackRingPage(1, 0)->count, 1);
  EXPECT_EQ(BackRingPage(2, 0)->open, 0);
  EXPECT_EQ(BackRingPage(2, 0)->count, 0);
  // The snapshot on entering the backlog records every window and does not advance.
  BackStorePage(0);
  EXPECT_EQ(gBackRingIndex, 1);
  EXPECT_EQ(BackRingPage(2, 1)->count, 1);
  // Without the global switch nothing is recorded.
  gPlaySettings.windowMsgbkBackup = 0;
  BackStorePage(1);
  EXPECT_EQ(gBackCount, 1);
}

TEST_F(BacklogTest, APageOfAnotherGeometryRebuildsTheWindowAsItWas) {
  Configure(4, [](MwConfig&) {});
  Live(4, 1);
  MwLayout(4, 0);
  BackStorePage(1);
  const BackPage stored = *BackRingPage(4, 0);
  MwSetTextSize(4, 10, 2);  // the window is smaller now
  MwLayout(4, 0);
  ASSERT_NE(R(4).bufWidth, stored.bufferWidth);
  BackShowPage(1, 1, 1);
  EXPECT_EQ(R(4).bufWidth, stored.bufferWidth);
  EXPECT_EQ(R(4).bufHeight, stored.bufferHeight);
  EXPECT_EQ(S(4).placeX, stored.x);
  EXPECT_EQ(R(4).obj.shown, 1);
  // Views outside the backlog draw nothing.
  gBackPageText[0] = 'x';
  BackShowPage(2, 1, 1);
  BackShowPage(-1, 1, 1);
  EXPECT_EQ(gBackPageText[0], 'x');
}

TEST_F(BacklogTest, SkipModeDrawsPagesPlainWhicheverSkipIsRunning) {
  Configure(4, [](MwConfig&) {});
  Live(4, 1);
  MwLayout(4, 0);
  BackStorePage(1);
  gFontUserShadow = 1;
  gFontUserQuality = 2;
  struct Case {
    int32_t skipMode, skipping, quality, shadow;
  } cases[] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 2, 1}, {0, 0, 2, 1}};
  for (const Case& c : cases) {
    gMsgSkipMode = c.skipMode;
    gMsgSkipping = c.skipping;
    BackShowPage(1, 1, 1);
    EXPECT_EQ(gFontQuality, c.quality) << c.skipMode << c.skipping;
    EXPECT_EQ(gFontShadow, c.shadow) << c.skipMode << c.skipping;
  }
  gMsgSkipMode = gMsgSkipping = 0;
}

TEST_F(BacklogTest, TheDisplayLengthCountsAPictureCharacterAsOneFullWidthCharacter) {
  // ＃Ａ０１ is 8 bytes, shown as one full-width character.
  EXPECT_EQ(MsgDisplayLength("\x81\x94\x82\x60\x82\x4f\x82\x50"
                             "ab"),
            4);
  EXPECT_EQ(MsgDisplayLength("\x82\xa0"
                             "a"),
            3);
  EXPECT_EQ(MsgDisplayLength(nullptr), 0);
}

}  // namespace
